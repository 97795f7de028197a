#include "framework/FrameworkHooks.h"

#include "shared/SharedUtils.h"

using TovaniInteractive::Shared::SharedUtils;

namespace {
std::vector<std::string>& Log() {
    static std::vector<std::string> calls;
    return calls;
}
}  // namespace

void FrameworkHooks::Record(std::string call, const std::string& warning) {
    SharedUtils::ShowWarning_LMF(warning);
    Log().push_back(std::move(call));
}

void FrameworkHooks::BuyProduct(int index) {
    Record(std::string(kBuyProduct) + " " + std::to_string(index), "No in-app products are defined; purchase skipped !");
}

void FrameworkHooks::RestorePurchases() { Record(kRestorePurchases, "InApp controller not found; restore skipped !"); }

void FrameworkHooks::ShowLeaderBoard() { Record(kShowLeaderBoard, "Leaderboard manager not found; leaderboard skipped !"); }

void FrameworkHooks::ShowConsentDialogue() { Record(kShowConsentDialogue, "Privacy consent not available; dialogue skipped !"); }

const std::vector<std::string>& FrameworkHooks::Calls() { return Log(); }

void FrameworkHooks::ClearCalls() { Log().clear(); }
