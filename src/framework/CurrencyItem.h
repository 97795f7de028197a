#pragma once

#include <string>

#include "framework/FrameworkEnums.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

/// A coin pack of the coin store, bought with money through the purchase controller.
struct CurrencyItem {
    CurrencyItem() = default;
    CurrencyItem(std::string name, int index, std::string description, std::string identifier)
        : Name(std::move(name)),
          Index(index),
          DisplayMessage(std::move(description)),
          Identifier(std::move(identifier)) {}

    std::string Name;
    int Index = 0;               ///< The product's index in the billing product list.
    std::string DisplayMessage;  ///< Shown when the pack is credited.
    std::string Identifier;      ///< Store product identifier; what a delivery is matched by.
    std::string Price;           ///< Shown unchanged.
    CurrencyTypes CurrencyType = CurrencyTypes::Coins;
    int AmountToGive = 0;  ///< Coins credited. [Limit: >= 0]
    std::string Icon;
    engine::Ref<engine::Button> ItemButton;
};
