#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"

/// The framework's leaderboard holder. The desktop has no game services to report scores to or
/// show a board in, so its score operations do nothing; it knows the configured leaderboards'
/// global identifiers (ExtractGID). The main menu only checks that it exists.
///
/// One live instance per process (Instance), surviving scene loads; a later copy destroys its
/// own object at once.
///
/// Template form (component "LMF_LeaderboardManager"): "TimeScope" (Today, Week, AllTime),
/// "MaxResults".
class LMF_LeaderboardManager : public engine::Component {
public:
    enum class LeaderboardTimeScope { Today, Week, AllTime };

    static LMF_LeaderboardManager* Instance();

    LeaderboardTimeScope TimeScope = LeaderboardTimeScope::AllTime;
    int MaxResults = 20;
    std::vector<std::string> m_leaderboardGIDList;
    std::string m_curLeaderboardGID;

    // Without effect on the desktop.
    void StartLeaderboard() {}
    void AuthenticateUser() {}
    /// No leaderboard object exists on the desktop: always none.
    const void* CreateLeaderboardWithGlobalID(const std::string&) { return nullptr; }
    void ReportScoreWithGlobalID(int) {}
    void OpenLeaderboard() {}
    void UpdateLeaderboardScore(int) {}

    /// Fills m_leaderboardGIDList with the configured leaderboards' global identifiers, in order.
    void ExtractGID();

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using Live = engine::ProcessWide<LMF_LeaderboardManager>;
};
