/*
 * Passes menu requests on to the live service, if there is one, and logs them. Whether the service
 * exists or not, a request leaves one entry in calls_, so the log shows what was asked for, not
 * what succeeded. The log is not cleared and grows for as long as its world lives.
 */
#include "framework/FrameworkHooks.h"

#include "ads/Adweave.h"
#include "framework/LMF_InAppController.h"
#include "framework/LMF_LeaderboardManager.h"
#include "shared/SharedUtils.h"

using TovaniInteractive::Shared::SharedUtils;

void FrameworkHooks::Record(std::string call, const std::string& warning) {
    SharedUtils::ShowWarning_LMF(warning);
    calls_.push_back(std::move(call));
}

void FrameworkHooks::BuyProduct(int index) {
    const std::string call = std::string(kBuyProduct) + " " + std::to_string(index);
    if (LMF_InAppController* purchases = LMF_InAppController::Instance()) {
        // Logged before the controller runs, so a hook called from inside the purchase would be
        // listed after this one.
        calls_.push_back(call);
        purchases->BuyInAppProduct(index);
        return;
    }
    Record(call, "InApp controller not found; purchase skipped !");
}

void FrameworkHooks::RestorePurchases() {
    if (LMF_InAppController* purchases = LMF_InAppController::Instance()) {
        calls_.push_back(kRestorePurchases);
        purchases->RestorePurchases();
        return;
    }
    Record(kRestorePurchases, "InApp controller not found; restore skipped !");
}

bool FrameworkHooks::ShowLeaderBoard() {
    if (LMF_LeaderboardManager::Instance()) {
        calls_.push_back(kShowLeaderBoard);
        return true;
    }
    // The skipped call is logged under the same name; only the warning and the false result tell
    // it apart.
    Record(kShowLeaderBoard, "Leaderboard manager not found; leaderboard skipped !");
    return false;
}

void FrameworkHooks::ShowConsentDialogue() {
    if (Adweave* ads = Adweave::Instance()) {
        calls_.push_back(kShowConsentDialogue);
        ads->ShowConsentDialogue();
        return;
    }
    Record(kShowConsentDialogue, "Privacy dialogue not shown: the ad layer has not started yet !");
}
