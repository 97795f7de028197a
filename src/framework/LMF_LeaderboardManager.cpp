/*
 * Keeps the leaderboard options and one process-wide holder that outlives scene loads. Configure
 * takes only values it recognizes, Awake claims the single live slot, and OnDestroy gives it back.
 * ExtractGID copies the identifiers from the native game services on request.
 */
#include "framework/LMF_LeaderboardManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/native/NativeServices.h"

LMF_LeaderboardManager* LMF_LeaderboardManager::Instance() { return Live::Get(); }

void LMF_LeaderboardManager::Configure(const engine::Json& j) {
    std::string scope;
    if (engine::Read(j, "TimeScope", scope)) {
        if (scope == "Today") TimeScope = LeaderboardTimeScope::Today;
        else if (scope == "Week") TimeScope = LeaderboardTimeScope::Week;
        else if (scope == "AllTime") TimeScope = LeaderboardTimeScope::AllTime;
        else engine::Log::Warning("LMF_LeaderboardManager: unknown TimeScope \"" + scope + "\"; keeping AllTime");
    }
    int results = MaxResults;
    if (engine::Read(j, "MaxResults", results)) {
        // With the default of 20, a configured 0 is refused and 20 stays, while 1 is accepted.
        if (results >= 1) MaxResults = results;
        else engine::Log::Warning("LMF_LeaderboardManager: MaxResults below 1; keeping " + std::to_string(MaxResults));
    }
}

void LMF_LeaderboardManager::Awake() {
    // A copy that loses the claim returns before it is marked to survive scene loads.
    if (!Live::Claim(*this)) {
        world().Destroy(&gameObject());
        return;
    }
    gameObject().DontDestroyOnLoad();
}

void LMF_LeaderboardManager::OnDestroy() { Live::Release(*this); }

void LMF_LeaderboardManager::ExtractGID() {
    m_leaderboardGIDList = world().Service<engine::native::NativeServices>().gameServices().LeaderboardGlobalIds();
}
