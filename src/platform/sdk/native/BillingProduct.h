#pragma once

#include <string>

namespace engine::native {

/// One product of the billing catalogue, as the store describes it. Products are addressed by
/// their index in the catalogue; the game relies on the order (see docs/native-services.md).
struct BillingProduct {
    /// Store identifier, unique in the catalogue. Printable ASCII, no spaces, 1..100 characters.
    std::string identifier;
    /// Title shown to the player.
    std::string name;
    std::string description;
    /// The price as the store formats it for the player ("$0.99"); never parsed.
    std::string priceText;
    /// Consumables (coin packs) can be bought again and again and are never owned; the others
    /// are owned once bought and come back on restore.
    bool consumable = false;
};

}  // namespace engine::native
