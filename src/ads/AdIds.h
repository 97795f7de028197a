#pragma once

#include <string>

/// One store's key set as the settings tooling keeps it. Not read by the game.
struct AdIds {
    std::string identifier;
    std::string platform;
    std::string mediationAppKey;
    std::string gaGameKey;
    std::string gaSecretKey;
    bool operator==(const AdIds&) const = default;
};
