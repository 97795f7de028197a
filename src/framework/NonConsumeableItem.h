#pragma once

#include <functional>
#include <string>
#include <vector>

/// A non-consumable store product and what its delivery does (remove ads, unlock a character,
/// an alert): the actions run in order on every verified delivery, purchase or restore, so
/// they must be idempotent.
struct NonConsumeableItem {
    explicit NonConsumeableItem(std::string identifier = {}) : ItemIdentifier(std::move(identifier)) {}

    /// The store product identifier (exact, case-sensitive).
    std::string ItemIdentifier;
    /// Bound in the scene; empty when none is bound.
    std::vector<std::function<void()>> NonConsumeableItemPurchaseCallback;
    /// The bound actions by name, as authored ("AdsRemoved", "PlayerUnlocked 3"), for tools.
    std::vector<std::string> actionNames;
};
