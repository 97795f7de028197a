#pragma once

#include "framework/FrameworkEnums.h"
#include "platform/json/JsonFields.h"

/// How the gameplay screen rewards a finished match. Paid into coins whatever RewardType says.
///
/// Template form: {"RewardType": "Coins", "BaseAmount": 10, "EnableRewardMultiplier": false,
/// "MultiplierCondition": "Level" | "Score"}.
struct RewardData {
    CurrencyTypes RewardType = CurrencyTypes::Coins;
    /// Coins per level for the level-based reward.
    int BaseAmount = 0;
    /// Offered through IsMultiplierEnabled; the payout does not read it.
    bool EnableRewardMultiplier = false;
    /// Level: level × BaseAmount. Score: the player's scoring events (× 10 for a neighbor).
    RewardMultipliers MultiplierCondition = RewardMultipliers::Level;

    /// Members present replace, members absent keep; unknown enumerator names are skipped
    /// with a logged warning.
    void ReadFrom(const engine::Json& j);
};
