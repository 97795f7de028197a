#pragma once

#include <string>

#include "framework/FrameworkEnums.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

/// An item of the coin store bought with coins after a confirmation prompt.
struct VirtualItem {
    std::string Name;
    std::string Description;
    std::string Identifier;
    CurrencyTypes Currency = CurrencyTypes::Coins;
    int Price = 0;     ///< In units of Currency. [Limit: >= 0]
    std::string Icon;  ///< Picture resource name shown on the item's button.
    engine::Ref<engine::Button> ItemButton;
    /// What buying it gives in this game: the character at this index of the selection list is
    /// unlocked; -1 for an item without one.
    int UnlocksPlayer = -1;
};
