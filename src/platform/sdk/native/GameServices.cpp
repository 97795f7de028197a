/*
 * Keeps the configured leaderboards and answers questions about them by walking the list in order;
 * a found board is returned as a pointer into that list.
 */
#include "platform/sdk/native/GameServices.h"

namespace engine::native {

std::vector<std::string> GameServices::LeaderboardGlobalIds() const {
    std::vector<std::string> ids;
    for (const auto& board : leaderboards_) ids.push_back(board.globalId);
    return ids;
}

const LeaderboardId* GameServices::FindLeaderboard(const std::string& globalId) const {
    for (const auto& board : leaderboards_)
        if (board.globalId == globalId) return &board;
    return nullptr;
}

}  // namespace engine::native
