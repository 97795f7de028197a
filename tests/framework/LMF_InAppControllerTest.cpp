/*
 * Runs purchases, restores and refunds through the in-app controller and the store manager against
 * a scripted sandbox store, and checks the balance, unlocks, alerts and save file that result. A
 * purchase goes from a catalogue index to the sandbox, comes back as a transaction during a later
 * frame, and is credited by its product identifier. Tests that need a particular transaction build
 * one and hand it to the controller's callback directly. The save data is shared by both
 * components, and alerts pile up until DrainAlerts empties them, so tests drain between steps.
 */
#include <gtest/gtest.h>

#include "framework/LMF_InAppController.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/LMF_StoreManager.h"
#include "framework/StoreFixture.h"
#include "platform/core/SceneManager.h"

namespace {

using engine::native::BillingTransaction;
using engine::native::TransactionState;
using engine::native::VerificationState;

constexpr const char* kFailedMessage = "Unable to purchase item at this time, please try again later.";

class InAppControllerTest : public testsupport::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        purchases = &MakePurchases();
        store = &MakeStore();
    }
    /// Buys catalogue product `index` with the scripted outcome, as the menu's buttons do.
    void Buy(int index, const std::string& outcome) {
        // The outcome has to be scripted before the purchase starts, and the frame afterwards lets
        // the result reach the controller.
        Script("purchase " + outcome);
        purchases->BuyInAppProduct(index);
        Frames(1);
    }
    // Builds a transaction by hand for states that the tests feed straight into the callbacks,
    // without the sandbox store. Verification defaults to success, so a test has to ask for a
    // failed receipt.
    static BillingTransaction Transaction(const std::string& product, TransactionState state,
                                          VerificationState verification = VerificationState::Success) {
        BillingTransaction t;
        t.productIdentifier = product;
        t.state = state;
        t.verification = verification;
        return t;
    }
    LMF_InAppController* purchases = nullptr;
    LMF_StoreManager* store = nullptr;
};

TEST_F(InAppControllerTest, IsTheOneLiveInstanceAndSurvivesSceneLoads) {
    EXPECT_EQ(LMF_InAppController::Instance(), purchases);
    EXPECT_EQ(LMF_StoreManager::Instance(), store);
    // Makes a second copy of each component. After one frame the first ones must still be the
    // instances, and the world must hold a single controller.
    MakePurchases();
    MakeStore();
    Frames(1);
    EXPECT_EQ(LMF_InAppController::Instance(), purchases);
    EXPECT_EQ(LMF_StoreManager::Instance(), store);
    EXPECT_EQ(world().FindObjectsOfType<LMF_InAppController>().size(), 1u);

    world().Service<engine::SceneManager>().Register("Empty", [](engine::World&) {});
    ASSERT_TRUE(world().Service<engine::SceneManager>().LoadScene("Empty"));
    Frames(1);
    EXPECT_EQ(LMF_InAppController::Instance(), purchases);
    EXPECT_EQ(LMF_StoreManager::Instance(), store);
    // Still listening after the load: a purchase is delivered.
    Buy(1, "approve");
    EXPECT_EQ(save().Coins, 500);
}

TEST_F(InAppControllerTest, TakesTheCatalogueAndItsDetails) {
    ASSERT_EQ(purchases->m_products.size(), 8u);
    EXPECT_EQ(purchases->m_products[0].identifier, "tilechase.removeads");
    // The products are there right after SetUp, but the request counts as finished only once a
    // frame has run.
    EXPECT_FALSE(purchases->m_productRequestFinished);
    Frames(1);
    EXPECT_TRUE(purchases->m_productRequestFinished);
}

TEST_F(InAppControllerTest, PurchaseEndsByItsStateAndReceipt) {
    struct Case {
        int product;
        const char* outcome;
        int coins;  // balance after
        bool removeAds;
        // Catalogue index and character entry differ: product 4 unlocks entry 3, and product 7
        // unlocks entry 9.
        int unlocked;       // entry unlocked, -1 none
        const char* title;  // alert, "" none
        const char* message;
    };
    const Case cases[] = {
        {1, "approve", 500, false, -1, "Item Purchased", "500 coins added to your purse!"},
        {3, "approve", 5000, false, -1, "Item Purchased", "5,000 coins added to your purse!"},
        {1, "decline", 0, false, -1, "Purchase Failed", kFailedMessage},
        {1, "cancel", 0, false, -1, "Purchase Failed", kFailedMessage},
        {1, "unverified", 0, false, -1, "", ""},
        {4, "approve", 0, false, 3, "", ""},
        {7, "approve", 0, false, 9, "", ""},
        {4, "unverified", 0, false, -1, "", ""},
        {0, "approve", 0, true, -1, "Item Purchased", "Ads are gone for good. Thank you!"},
        {0, "decline", 0, false, -1, "Purchase Failed", kFailedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.product) + " " + c.outcome);
        // Starts each case with zero coins, ads not removed and an empty character list, so the
        // expected values are totals and not differences.
        save() = SaveData();
        // The store takes back what the case before bought, so every case buys afresh.
        const std::vector<std::string> owned = native().sandboxBilling().ledger().owned;
        // Walks a copy of the owned list, so the loop stays valid even if a refund changes the
        // ledger.
        for (const std::string& product : owned) native().sandboxBilling().Refund(product);
        Frames(1);
        Buy(c.product, c.outcome);
        const auto alerts = DrainAlerts();
        EXPECT_EQ(save().Coins, c.coins);
        EXPECT_EQ(save().RemoveAds, c.removeAds);
        // Entries 0 and 5 are unlocked in any list that exists, so product 4 must give 0, 3 and 5.
        // The loop checks nothing while the list is empty, as it may be after a coin pack.
        for (int i = 0; i < static_cast<int>(save().PlayersData.size()); ++i)
            EXPECT_EQ(save().PlayersData[static_cast<std::size_t>(i)].isUnlocked, i == c.unlocked || i == 0 || i == 5)
                << i;
        // Makes sure the list is long enough to hold the expected entry; otherwise the loop above
        // could pass without having looked at it.
        if (c.unlocked >= 0) {
            EXPECT_GT(static_cast<int>(save().PlayersData.size()), c.unlocked);
        }
        // An empty title stands for no alert at all. Character unlocks and unverified receipts are
        // silent, while declined and cancelled purchases share one message.
        if (*c.title) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, c.title);
            EXPECT_EQ(alerts[0].message, c.message);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
        if (c.coins) {
            EXPECT_EQ(SavedFile()["Coins"], c.coins);
        }
        // Holds for every outcome: no pending coin pack may remain once a purchase has ended.
        EXPECT_EQ(store->tempID, 0);
    }
}

// Hands both states straight to the purchase callback, once with a coin pack and once with a
// character. The character list must stay empty, so not even the first-run list may be created.
TEST_F(InAppControllerTest, RestoredAndRefundedPurchasesDeliverNothing) {
    for (TransactionState state : {TransactionState::Restored, TransactionState::Refunded}) {
        purchases->OnDidFinishProductPurchase(Transaction("tilechase.coins.small", state));
        purchases->OnDidFinishProductPurchase(Transaction("tilechase.runner.d", state));
    }
    EXPECT_TRUE(DrainAlerts().empty());
    EXPECT_EQ(save().Coins, 0);
    EXPECT_TRUE(save().PlayersData.empty());
}

TEST_F(InAppControllerTest, RestoreReportsAnErrorNothingOrTheOwnedProducts) {
    Script("restore error");
    purchases->RestorePurchases();
    Frames(1);
    EXPECT_TRUE(DrainAlerts().empty());

    // The scripted error covers the first restore only. This one succeeds with nothing owned,
    // which is reported to the player, whereas the error above raised no alert.
    purchases->RestorePurchases();
    Frames(1);
    const auto none = DrainAlerts();
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].title, "Restored Failed");
    EXPECT_EQ(none[0].message, "You have not purchased any items.");

    Buy(0, "approve");
    Buy(4, "approve");
    DrainAlerts();
    // The save is lost: the unlocks and the ad removal go with it, the store remembers them.
    LMF_SaveSystem::DeleteProgress();
    // Clears the save in memory as well as the file, so whatever shows up afterwards can only come
    // from the restore.
    save() = SaveData();
    ASSERT_TRUE(save().PlayersData.empty());
    purchases->RestorePurchases();
    Frames(1);
    const auto restored = DrainAlerts();
    // Two products are restored but one alert appears, because the character unlock is silent.
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].message, "Ads are gone for good. Thank you!");
    EXPECT_TRUE(save().RemoveAds);
    // Jet back on a fresh first-run list of every character.
    EXPECT_EQ(Unlocks(), (std::vector<bool>{true, false, false, true, false, true, false, false, false, false}));
    EXPECT_EQ(SavedFile()["RemoveAds"], true);
}

// Three transactions for one product give two alerts: the repeated one runs the action again, and
// the one with a failed receipt is skipped.
TEST_F(InAppControllerTest, RestoreRunsTheActionOncePerVerifiedTransaction) {
    purchases->OnDidFinishRestoringPurchases(
        {Transaction("tilechase.removeads", TransactionState::Restored),
         Transaction("tilechase.removeads", TransactionState::Restored),
         Transaction("tilechase.removeads", TransactionState::Restored, VerificationState::Failed)},
        "");
    EXPECT_EQ(DrainAlerts().size(), 2u);
}

TEST_F(InAppControllerTest, AProductWithoutActionsIsLoggedAndNotCredited) {
    purchases->GetIdentifiers();
    // The five are the catalogue without its three coin packs, products 1 to 3. That is why
    // catalogue index 4, bought below, is item 1 here.
    ASSERT_EQ(purchases->NonConsumeableItems.size(), 5u);
    EXPECT_EQ(purchases->NonConsumeableItems[1].ItemIdentifier, "tilechase.runner.d");
    Buy(4, "approve");
    // After the GetIdentifiers call the item has no action to run, so an approved purchase leaves
    // a log line and neither unlocks nor credits anything.
    EXPECT_TRUE(log.Contains("No callback have been defined for item tilechase.runner.d"));
    EXPECT_TRUE(save().PlayersData.empty());
    EXPECT_EQ(save().Coins, 0);
}

TEST_F(InAppControllerTest, AnIndexOutsideTheProductListIsRefused) {
    // With eight products the valid indices are 0 to 7, so -1 and 8 sit just outside both ends.
    for (int index : {-1, 8, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(purchases->GetCurrentProduct(index).has_value());
        const auto alerts = DrainAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Purchase Failed");
        // Raises an alert of its own, separate from the lookup's, which was drained above. Nothing
        // undelivered in the sandbox shows that no purchase was left waiting there.
        purchases->BuyInAppProduct(index);
        Frames(1);
        EXPECT_EQ(DrainAlerts().size(), 1u);
        EXPECT_EQ(native().sandboxBilling().undelivered(), 0u);
    }
    ASSERT_TRUE(purchases->GetCurrentProduct(7).has_value());
    EXPECT_EQ(purchases->GetCurrentProduct(7)->identifier, "tilechase.neighbor.e");
}

TEST_F(InAppControllerTest, AnUnlockBeforeTheSelectionEverRanPadsByTheFirstRunRule) {
    // The first unlock makes the whole first-run list (every character of the settings), so
    // the first neighbor is unlocked even though the delivery was for a runner.
    Buy(5, "approve");
    EXPECT_EQ(Unlocks(), (std::vector<bool>{true, false, false, false, true, true, false, false, false, false}));
    // The list exists by now, so this adds entry 9 and keeps entry 4 from the purchase before.
    Buy(7, "approve");
    EXPECT_EQ(Unlocks(), (std::vector<bool>{true, false, false, false, true, true, false, false, false, true}));
    // Out of range unlocks are refused, never written past the list.
    purchases->PlayerUnlocked(-1);
    // kMaxPlayers is the first index past the upper limit; the list must neither grow nor shrink
    // from its ten entries.
    purchases->PlayerUnlocked(LMF_InAppController::kMaxPlayers);
    EXPECT_EQ(save().PlayersData.size(), 10u);
}

// The product identifier decides the amount. With pack 3 pending and the small pack delivered, 500
// coins are credited and not 5000. The pending index returns to 0 in every case, even for a
// product that no pack sells.
TEST_F(InAppControllerTest, ACoinPackIsCreditedByItsProductNotByThePendingIndex) {
    struct Case {
        int pending;
        const char* product;
        int coins;
        const char* message;  // "" no alert
    };
    const Case cases[] = {
        {0, "tilechase.coins.medium", 1500, "1,500 coins added to your purse!"},  // nothing pending
        {3, "tilechase.coins.small", 500, "500 coins added to your purse!"},      // a stale index
        {-4, "tilechase.coins.large", 5000, "5,000 coins added to your purse!"},
        {1, "tilechase.unknown", 0, ""},
        {1, "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        save().Coins = 0;
        // Sets the pending index by hand to values that do not match the delivered product,
        // including a negative one.
        store->tempID = c.pending;
        purchases->ConsumeableItemPurchasedCallback(c.product);
        EXPECT_EQ(save().Coins, c.coins);
        EXPECT_EQ(store->tempID, 0);
        const auto alerts = DrainAlerts();
        if (*c.message) {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].message, c.message);
        } else {
            EXPECT_TRUE(alerts.empty());
        }
    }
    EXPECT_TRUE(log.Contains("LMF_StoreManager: no coin pack sells \"tilechase.unknown\"; nothing credited"));
}

TEST_F(InAppControllerTest, ACoinPackCompletedAfterARestartIsCreditedAtLaunch) {
    // Keeps the purchase open past the next frame, so the pack stays pending while no coins have
    // arrived.
    Script("purchase slow");
    store->PurchaseCurrencyItem(2);
    Frames(1);
    ASSERT_EQ(store->tempID, 2);
    EXPECT_EQ(save().Coins, 0);
    // The game quits before the store approves.
    world().Destroy(&purchases->gameObject());
    world().Destroy(&store->gameObject());
    Frames(1);
    // Moves the clock on an hour, so the slow purchase can be completed by the time the native
    // side is back.
    now += 3600;
    RestartNative();
    store = &MakeStore();
    purchases = &MakePurchases();
    // The new store manager knows nothing of pack 2, so the 1500 coins below must come from the
    // delivered product.
    ASSERT_EQ(store->tempID, 0);
    Frames(2);
    EXPECT_EQ(save().Coins, 1500);
    const auto alerts = DrainAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].message, "1,500 coins added to your purse!");
    EXPECT_EQ(SavedFile()["Coins"], 1500);
}

TEST_F(InAppControllerTest, AFailedCoinPurchaseEndsThePendingPack) {
    Script("purchase decline");
    store->PurchaseCurrencyItem(3);
    // The pending index is set as soon as the purchase is asked for, and the failure arriving in
    // the next frame clears it.
    EXPECT_EQ(store->tempID, 3);
    Frames(1);
    EXPECT_EQ(store->tempID, 0);
    EXPECT_EQ(save().Coins, 0);
}

}  // namespace
