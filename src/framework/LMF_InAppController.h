#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/NonConsumeableItem.h"
#include "platform/core/Component.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/sdk/native/BillingProduct.h"
#include "platform/sdk/native/BillingTransaction.h"

/// Sells real-money products through the native billing service: non-consumables (remove ads,
/// character unlocks) whose delivery runs the actions bound to them, and consumable coin packs,
/// handed to the store (LMF_StoreManager) to credit. Restores earlier non-consumable purchases.
///
/// One live instance per process: the first controller created becomes Instance and survives
/// scene loads; a later copy destroys its own object when it is created. Products are addressed
/// by their index in the billing catalogue: 0 remove-ads, then the coin packs, then characters.
///
/// Template form (component "LMF_InAppController"):
///   "NonConsumeableItems": [{"ItemIdentifier": "tilechase.removeads", "actions": ["AdsRemoved"]},
///                           {"ItemIdentifier": "tilechase.runner.d", "actions": ["PlayerUnlocked 3"]}]
/// Actions: "AdsRemoved", "PlayerUnlocked <index>", "PurchaseAlertMessage <text>". An unknown
/// action is logged and left out.
class LMF_InAppController : public engine::Component {
public:
    /// The live controller, or nullptr.
    static LMF_InAppController* Instance();

    std::vector<NonConsumeableItem> NonConsumeableItems;
    std::vector<engine::native::BillingProduct> m_products;
    bool m_productRequestFinished = false;

    /// The product at `id`, or none (warned, and the "Purchase Failed" alert) when `id` is not
    /// an index of the product list.
    std::optional<engine::native::BillingProduct> GetCurrentProduct(int id);
    void BuyProduct(const engine::native::BillingProduct& product);
    /// BuyProduct(GetCurrentProduct(item_id)); nothing when the index is refused.
    void BuyInAppProduct(int item_id);
    bool IsProductPurchased(const engine::native::BillingProduct& product);
    void RequestBillingProducts(const std::vector<engine::native::BillingProduct>& products);
    void RestorePurchases();

    // Billing completions.
    void OnDidFinishRequestForBillingProducts(const std::vector<engine::native::BillingProduct>& products,
                                              const std::string& error);
    void OnDidFinishProductPurchase(const engine::native::BillingTransaction& transaction);
    void OnDidFinishRestoringPurchases(const std::vector<engine::native::BillingTransaction>& transactions,
                                       const std::string& error);
    /// Hands a delivered coin pack to the live store.
    void ConsumeableItemPurchasedCallback(const std::string& itemid);

    // Delivery actions.
    /// Removes ads for good (hides the banner, sets RemoveAds of the save and saves).
    void AdsRemoved();
    /// Unlocks entry `PlayerID` of the save's unlock list and saves. The list is padded first
    /// (first-run rule) when it is shorter, so a delivery before the selection screen ever ran
    /// still lands on the right character. An index outside 0..kMaxPlayers-1 is refused.
    void PlayerUnlocked(int PlayerID);
    void PurchaseAlertMessage(const std::string& Message);

    /// Rebuilds NonConsumeableItems with one entry per non-consumable product, with no actions.
    void GetIdentifiers();

    /// The action named as in the template form, or empty (logged) when unknown.
    std::function<void()> ActionNamed(const std::string& action);

    static constexpr int kMaxPlayers = 1000;

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct AuthoredItem {
        std::string identifier;
        std::vector<std::string> actions;
    };
    void PurchaseFailed(const std::string& productIdentifier);
    bool DeliverNonConsumeable(const std::string& productIdentifier);
    /// Credits a delivered coin pack once per transaction and finishes the transaction with the
    /// store once the save holding its coins is on disk.
    void DeliverCoinPack(const engine::native::BillingTransaction& transaction);
    void Subscribe();
    void Unsubscribe();

    std::vector<AuthoredItem> authored_;
    bool subscribed_ = false;
    using Live = engine::ProcessWide<LMF_InAppController>;
};
