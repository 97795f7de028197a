#pragma once

#include <string>
#include <vector>

#include "platform/sdk/native/SandboxConfig.h"

namespace engine::native {

/// The game services of the native services. This game only reads the configured leaderboard
/// identifiers; scores and the leaderboard screen are not offered on the desktop.
class GameServices {
public:
    explicit GameServices(std::vector<LeaderboardId> leaderboards) : leaderboards_(std::move(leaderboards)) {}

    /// The configured leaderboards, in their configured order.
    const std::vector<LeaderboardId>& Leaderboards() const { return leaderboards_; }
    /// Their global identifiers, in the same order.
    std::vector<std::string> LeaderboardGlobalIds() const;
    /// The leaderboard with this global identifier, or null.
    const LeaderboardId* FindLeaderboard(const std::string& globalId) const;

private:
    std::vector<LeaderboardId> leaderboards_;
};

}  // namespace engine::native
