#pragma once

#include <string>
#include <vector>

/// Calls from the menus into services the game does not have yet: the purchase controller and
/// the coin store, the leaderboard manager and the ad layer's privacy dialogue. Each hook has
/// no effect on the game; it logs a warning that the call was skipped and records its name,
/// so the menus' wiring can be checked. When a service lands, its call replaces the hook.
class FrameworkHooks {
public:
    FrameworkHooks() = delete;

    static constexpr const char* kBuyProduct = "BuyProduct";
    static constexpr const char* kRestorePurchases = "RestorePurchases";
    static constexpr const char* kShowLeaderBoard = "ShowLeaderBoard";
    static constexpr const char* kShowConsentDialogue = "ShowConsentDialogue";

    /// Buy the product at `index` of the purchase controller's list: no products yet, skipped.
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
