#pragma once

#include <string>
#include <vector>

#include "platform/core/WorldService.h"

namespace engine {
class World;
}

/// Calls from the menus into the purchase controller, the leaderboard manager and the ad layer's
/// privacy dialogue. Each call is recorded by name, so the menus' wiring can be checked; a
/// service that does not exist (the ad layer before the bootstrap has started it, a scene
/// without the framework's services) is skipped with a warning. A world service, so each world
/// keeps its own record (world.Service<FrameworkHooks>()).
class FrameworkHooks : public engine::WorldService {
public:
    explicit FrameworkHooks(engine::World&) {}

    static constexpr const char* kBuyProduct = "BuyProduct";
    static constexpr const char* kRestorePurchases = "RestorePurchases";
    static constexpr const char* kShowLeaderBoard = "ShowLeaderBoard";
    static constexpr const char* kShowConsentDialogue = "ShowConsentDialogue";

    /// Buy the product at `index` of the purchase controller's list (BuyInAppProduct).
    void BuyProduct(int index);
    /// RestorePurchases of the purchase controller.
    void RestorePurchases();
    /// The leaderboard button: true when the leaderboard manager exists. Nothing is opened: the
    /// desktop has no game services to show a leaderboard.
    bool ShowLeaderBoard();
    /// ShowConsentDialogue of the live Adweave (which shows nothing while its region check
    /// still runs).
    void ShowConsentDialogue();

    /// Every hook called so far, by name, in order ("BuyProduct 0" names its index).
    const std::vector<std::string>& Calls() const { return calls_; }

private:
    void Record(std::string call, const std::string& warning);

    std::vector<std::string> calls_;
};
