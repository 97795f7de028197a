#pragma once

#include <string>

/// The analytics SDK's key pair for one store. The game does not read these: the SDK takes its
/// keys from its own configuration. Secrets: never logged.
struct GameAnalyticsIDs {
    std::string GameKey;
    std::string SecretKey;

    GameAnalyticsIDs() = default;
    GameAnalyticsIDs(std::string gameKey, std::string secretKey)
        : GameKey(std::move(gameKey)), SecretKey(std::move(secretKey)) {}
    bool operator==(const GameAnalyticsIDs&) const = default;
};
