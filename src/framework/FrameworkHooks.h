#pragma once

#include <string>
#include <vector>

/// Calls from the menus into the purchase controller, the leaderboard manager and the ad layer's
/// privacy dialogue. Each call is recorded by name, so the menus' wiring can be checked; a
/// service that does not exist (or is not built yet) is skipped with a warning.
class FrameworkHooks {
public:
    FrameworkHooks() = delete;

    static constexpr const char* kBuyProduct = "BuyProduct";
    static constexpr const char* kRestorePurchases = "RestorePurchases";
    static constexpr const char* kShowLeaderBoard = "ShowLeaderBoard";
    static constexpr const char* kShowConsentDialogue = "ShowConsentDialogue";

    /// Buy the product at `index` of the purchase controller's list (BuyInAppProduct).
    static void BuyProduct(int index);
    /// RestorePurchases of the purchase controller.
    static void RestorePurchases();
    /// The leaderboard manager's button: no leaderboard manager yet, skipped.
    static void ShowLeaderBoard();
    /// The ad layer's privacy-consent dialogue.
    static void ShowConsentDialogue();

    /// Every hook called so far, by name, in order ("BuyProduct 0" names its index).
    static const std::vector<std::string>& Calls();
    static void ClearCalls();

private:
    static void Record(std::string call, const std::string& warning);
};
