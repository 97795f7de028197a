/*
 * Drives the sandbox store through the Billing interface and checks how purchases, restores and
 * refunds end and what the ledger file keeps across restarts. A test scripts or configures an
 * outcome, calls billing and runs a frame, because results reach the listeners in a later frame,
 * where the fixture collects them. Restart builds the services again on the same folder, and tests
 * that expect results afterwards call Listen again. Products that are not consumable are
 * remembered as owned, while a consumable stays pending in the ledger until FinishTransaction
 * closes it.
 */
#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/sdk/native/NativeFixture.h"
#include "platform/sdk/native/NativeServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiPointer.h"
#include "support/LogCapture.h"

namespace {

using namespace engine::native;

// The identifiers have to exist in the packaged catalogue. The coin pack is consumable and so is
// never reported as owned; the other two can be owned and restored.
constexpr const char* kRemoveAds = "tilechase.removeads";
constexpr const char* kCoins = "tilechase.coins.small";
constexpr const char* kRunner = "tilechase.runner.d";

/// Billing on the packaged catalogue, with every purchase result recorded.
class SandboxBillingTest : public testsupport::NativeFixture {
protected:
    void SetUp() override {
        NativeFixture::SetUp();
        Listen();
    }
    // Each finished restore adds one entry to both restore vectors, so the same index in restores
    // and restoreErrors belongs to the same call.
    void Listen() {
        billing().DidFinishProductPurchase.AddListener(this,
                                                       [this](const BillingTransaction& t) { purchases.push_back(t); });
        billing().DidFinishRestoringPurchases.AddListener(
            this, [this](const std::vector<BillingTransaction>& t, const std::string& e) {
                restores.push_back(t);
                restoreErrors.push_back(e);
            });
    }
    Billing& billing() { return native().billing(); }
    /// Buys `id` with the scripted outcome and runs a frame.
    void Buy(const std::string& id, const std::string& outcome) {
        std::string error;
        // The answer is queued before the purchase starts, so that it is waiting when the frame
        // below asks for one.
        ASSERT_TRUE(native().answers().ParseLine("purchase " + outcome, error)) << error;
        billing().BuyProduct(id);
        Frames(1);
    }
    // Reads the file and not the ledger in memory, so tests can tell what has really been written.
    // A missing file gives an empty string.
    std::string LedgerText() { return engine::Files::ReadAll(folder / BillingLedger::kFileName).value_or(""); }

    testsupport::LogCapture log;
    std::vector<BillingTransaction> purchases;
    std::vector<std::vector<BillingTransaction>> restores;
    std::vector<std::string> restoreErrors;
};

TEST_F(SandboxBillingTest, EachOutcomeEndsThePurchaseAsTheStoresTestInstrumentsDo) {
    struct Case {
        const char* outcome;
        const char* product;
        TransactionState state;
        VerificationState verification;
        const char* error;
        bool owned;
    };
    // Ownership needs more than the Purchased state: "unverified" ends as Purchased too, but its
    // failed verification leaves the product not owned.
    const Case cases[] = {
        {"approve", kRemoveAds, TransactionState::Purchased, VerificationState::Success, "", true},
        {"decline", kRemoveAds, TransactionState::Failed, VerificationState::NotChecked, "Purchase declined", false},
        {"cancel", kRemoveAds, TransactionState::Failed, VerificationState::NotChecked, "Purchase cancelled", false},
        {"unverified", kRemoveAds, TransactionState::Purchased, VerificationState::Failed, "", false},
        {"approve", kCoins, TransactionState::Purchased, VerificationState::Success, "",
         false},  // consumables are never owned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + " " + c.product);
        // Without this, the first case would leave remove-ads owned, and the "decline" case would
        // get it delivered again without being asked. Restart then loads the empty record.
        std::filesystem::remove(folder / BillingLedger::kFileName);
        Restart();
        Listen();
        purchases.clear();
        Buy(c.product, c.outcome);
        ASSERT_EQ(purchases.size(), 1u);
        EXPECT_EQ(purchases[0].productIdentifier, c.product);
        EXPECT_EQ(purchases[0].state, c.state);
        EXPECT_EQ(purchases[0].verification, c.verification);
        EXPECT_EQ(purchases[0].error, c.error);
        EXPECT_EQ(billing().IsProductPurchased(c.product), c.owned);
        // Comparing the two conditions checks both directions: a failed purchase has no
        // transaction identifier, and every other one has.
        EXPECT_EQ(purchases[0].state == TransactionState::Failed, purchases[0].transactionIdentifier.empty());
    }
}

TEST_F(SandboxBillingTest, HeadlessPurchaseWithNoScriptedAnswerTakesTheConfiguredOutcome) {
    // Only a restart hands the changed config to the services. With no window and no scripted
    // line, this outcome decides.
    config.purchaseOutcome = PurchaseOutcome::Decline;
    Restart();
    Listen();
    billing().BuyProduct(kRemoveAds);
    Frames(1);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].error, "Purchase declined");
}

TEST_F(SandboxBillingTest, ResultsArriveInALaterFrameNotInsideTheCall) {
    std::string error;
    native().answers().ParseLine("purchase approve", error);
    billing().BuyProduct(kCoins);
    // The answer is already scripted, yet BuyProduct returns before any listener is called, so a
    // caller can finish its own work first.
    EXPECT_TRUE(purchases.empty());
    Frames(1);
    EXPECT_EQ(purchases.size(), 1u);
}

TEST_F(SandboxBillingTest, OwnedProductsAreRememberedAcrossRunsAndRestoredInPurchaseOrder) {
    // The runner is bought before remove-ads, although remove-ads stands first in the catalogue.
    // The restored order below can therefore only match if it follows the purchases.
    Buy(kRunner, "approve");
    Buy(kRemoveAds, "approve");
    Buy(kCoins, "approve");
    Restart();
    Listen();
    EXPECT_TRUE(billing().IsProductPurchased(kRemoveAds));
    EXPECT_TRUE(billing().IsProductPurchased(kRunner));
    EXPECT_FALSE(billing().IsProductPurchased(kCoins));

    billing().RestorePurchases();
    Frames(1);
    ASSERT_EQ(restores.size(), 1u);
    EXPECT_EQ(restoreErrors[0], "");
    // Three products were bought but two come back, because the coin pack is consumable.
    ASSERT_EQ(restores[0].size(), 2u);
    EXPECT_EQ(restores[0][0].productIdentifier, kRunner);
    EXPECT_EQ(restores[0][1].productIdentifier, kRemoveAds);
    for (const auto& t : restores[0]) {
        EXPECT_EQ(t.state, TransactionState::Restored);
        EXPECT_EQ(t.verification, VerificationState::Success);
    }
}

TEST_F(SandboxBillingTest, RestoreWithNothingOwnedReturnsNoTransactionsAndNoError) {
    billing().RestorePurchases();
    Frames(1);
    ASSERT_EQ(restores.size(), 1u);
    EXPECT_TRUE(restores[0].empty());
    // The empty error is what tells "nothing owned" apart from a restore that failed, which
    // returns no transactions either.
    EXPECT_EQ(restoreErrors[0], "");
}

TEST_F(SandboxBillingTest, AFailingRestoreReportsAnErrorAndNothingRestored) {
    Buy(kRemoveAds, "approve");
    std::string error;
    ASSERT_TRUE(native().answers().ParseLine("restore error", error));
    billing().RestorePurchases();
    billing().RestorePurchases();  // the script's answer is used once; the next restore works
    // Both restores finish in this frame and report in the order of the calls, so index 0 is the
    // one that took the scripted error.
    Frames(1);
    ASSERT_EQ(restores.size(), 2u);
    EXPECT_TRUE(restores[0].empty());
    EXPECT_FALSE(restoreErrors[0].empty());
    EXPECT_EQ(restores[1].size(), 1u);
    EXPECT_EQ(restoreErrors[1], "");
}

TEST_F(SandboxBillingTest, SlowApprovalCompletesAfterItsDelay) {
    // The frame inside Buy starts the purchase but does not complete it: the delay is measured on
    // the fixture's clock, which stands still until the test moves it.
    Buy(kRemoveAds, "slow");
    EXPECT_TRUE(purchases.empty());
    EXPECT_FALSE(billing().IsProductPurchased(kRemoveAds));
    // With a delay of d seconds the clock stands first at d - 0.5 and then at d + 0.5, so the test
    // brackets the due time whatever delay is configured.
    now += config.slowApprovalSeconds - 0.5;
    Frames(1);
    EXPECT_TRUE(purchases.empty());
    now += 1;
    Frames(1);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].state, TransactionState::Purchased);
    EXPECT_EQ(purchases[0].verification, VerificationState::Success);
    EXPECT_TRUE(billing().IsProductPurchased(kRemoveAds));
    Frames(3);
    EXPECT_EQ(purchases.size(), 1u);  // delivered once
}

TEST_F(SandboxBillingTest, ASlowPurchaseThatCompletesAfterARestartIsDeliveredAtLaunchOnceSomeoneListens) {
    Buy(kCoins, "slow");
    // The identifier is given out when the purchase is accepted, before its approval is due. It is
    // noted here to show that the later delivery belongs to the same purchase.
    const std::string transaction = native().sandboxBilling().ledger().pending.at(0).transaction;
    now += 3600;  // the game was closed meanwhile
    // The listener is removed before the restart, so that the completed purchase finds nobody to
    // go to and has to be held back.
    billing().DidFinishProductPurchase.RemoveListener(this);
    Restart();
    Frames(2);  // nobody listens yet: the result waits
    EXPECT_EQ(native().sandboxBilling().undelivered(), 1u);
    Listen();
    Frames(1);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].productIdentifier, kCoins);
    EXPECT_EQ(purchases[0].transactionIdentifier, transaction);
    EXPECT_EQ(purchases[0].state, TransactionState::Purchased);
    Restart();  // a coin pack the game has not finished is delivered again
    Listen();
    Frames(2);
    ASSERT_EQ(purchases.size(), 2u);
    // The repeated delivery carries the same identifier, which lets a game recognise a purchase
    // that it has already credited.
    EXPECT_EQ(purchases[1].transactionIdentifier, transaction);
    billing().FinishTransaction(transaction);
    Restart();  // and, finished, never again
    Listen();
    Frames(2);
    EXPECT_EQ(purchases.size(), 2u);
}

TEST_F(SandboxBillingTest, AnApprovedCoinPackStaysOpenUntilTheGameFinishesIt) {
    Buy(kCoins, "approve");
    ASSERT_EQ(purchases.size(), 1u);
    const std::string transaction = purchases[0].transactionIdentifier;
    // Delivery does not close the purchase. The entry stays in the ledger, in memory and on disk,
    // so that it can be delivered again after a restart.
    ASSERT_EQ(native().sandboxBilling().ledger().pending.size(), 1u);
    EXPECT_NE(LedgerText().find(transaction), std::string::npos) << "on disk before the event";
    Frames(3);
    EXPECT_EQ(purchases.size(), 1u) << "delivered once in a run";
    Buy(kCoins, "approve");
    ASSERT_EQ(purchases.size(), 2u);
    // The refusal is reported as a failed purchase of its own. The open one is not touched, as the
    // pending count below shows.
    EXPECT_EQ(purchases[1].state, TransactionState::Failed);
    EXPECT_EQ(purchases[1].error, "A purchase of this product is still open");
    billing().FinishTransaction("sandbox-999");  // not open: nothing
    EXPECT_EQ(native().sandboxBilling().ledger().pending.size(), 1u);
    billing().FinishTransaction(transaction);
    EXPECT_TRUE(native().sandboxBilling().ledger().pending.empty());
    EXPECT_EQ(LedgerText().find(transaction), std::string::npos);
    // With the first purchase finished, the same product can be bought again.
    Buy(kCoins, "approve");
    ASSERT_EQ(purchases.size(), 3u);
    EXPECT_EQ(purchases[2].state, TransactionState::Purchased);
}

TEST_F(SandboxBillingTest, APurchaseStillOpenCannotBeStartedTwice) {
    // Windowed mode with no scripted answer keeps the first purchase undecided, which headless
    // mode would not do.
    native().SetWindowed(true);  // the first purchase dialog stays up
    billing().BuyProduct(kCoins);
    Frames(1);
    billing().BuyProduct(kCoins);
    Frames(1);
    // The one result is the refusal of the second call. The one waiting dialog belongs to the
    // first, so the second never asked.
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].state, TransactionState::Failed);
    EXPECT_EQ(native().dialogs().waiting(), 1u);
}

TEST_F(SandboxBillingTest, UnknownAndUnavailableProductsFailWithoutADialog) {
    billing().BuyProduct("tilechase.nothing");
    // An empty identifier is refused in the same way as an unknown one.
    billing().BuyProduct("");
    Frames(1);
    ASSERT_EQ(purchases.size(), 2u);
    for (const auto& t : purchases) EXPECT_EQ(t.state, TransactionState::Failed);
    EXPECT_TRUE(native().dialogs().answered().empty());
}

TEST_F(SandboxBillingTest, BuyingAnOwnedProductAgainDeliversItWithoutAsking) {
    Buy(kRemoveAds, "approve");
    billing().BuyProduct(kRemoveAds);
    Frames(1);
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[1].state, TransactionState::Purchased);
    EXPECT_EQ(purchases[1].verification, VerificationState::Success);
    // One answered dialog for two deliveries: only the first purchase asked.
    EXPECT_EQ(native().dialogs().answered().size(), 1u);
}

TEST_F(SandboxBillingTest, ACorruptedStoreRecordIsMovedAsideAndNothingIsOwned) {
    Buy(kRemoveAds, "approve");
    // The text breaks off inside a string, so the record cannot be parsed as a whole. This differs
    // from single bad entries, which are skipped one by one.
    ASSERT_TRUE(engine::Files::WriteAtomic(folder / BillingLedger::kFileName, "{\"owned\": [\"tilechase.remo"));
    Restart();
    EXPECT_FALSE(billing().IsProductPurchased(kRemoveAds));
    // The name of the kept copy is the ledger's name, then ".corrupt-" and an ending that the test
    // leaves open. Calling rfind with position 0 tests for that beginning only.
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        kept |= entry.path().filename().string().rfind(std::string(BillingLedger::kFileName) + ".corrupt-", 0) == 0;
    EXPECT_TRUE(kept);
    Listen();
    Buy(kRemoveAds, "approve");  // the store works on from an empty record
    EXPECT_TRUE(billing().IsProductPurchased(kRemoveAds));
}

TEST_F(SandboxBillingTest, MalformedEntriesOfTheStoreRecordAreSkippedAndTheRestKept) {
    // Of the four owned entries the number and "../x" are dropped, which leaves 2. The first
    // pending entry names no transaction and the second is not an object, so none stays. The
    // negative counter falls back to 1.
    ASSERT_TRUE(engine::Files::WriteAtomic(folder / BillingLedger::kFileName,
                                           R"({"owned": ["tilechase.removeads", 7, "../x", "tilechase.runner.d"],
                                               "pending": [{"product": "tilechase.coins.small"}, "x"],
                                               "nextTransaction": -3})"));
    Restart();
    EXPECT_TRUE(billing().IsProductPurchased(kRemoveAds));
    EXPECT_TRUE(billing().IsProductPurchased(kRunner));
    EXPECT_EQ(native().sandboxBilling().ledger().owned.size(), 2u);
    EXPECT_TRUE(native().sandboxBilling().ledger().pending.empty());
    EXPECT_EQ(native().sandboxBilling().ledger().nextTransaction, 1);
}

TEST_F(SandboxBillingTest, TheRecordIsWrittenBeforeTheDeliveryEvent) {
    std::string onDisk;
    // The file is read inside the event, so the product is found only if the ledger was written
    // before the listeners were called. The address of onDisk serves as the owner key, which keeps
    // this listener separate from the fixture's own.
    billing().DidFinishProductPurchase.AddListener(&onDisk, [&](const BillingTransaction&) { onDisk = LedgerText(); });
    Buy(kRemoveAds, "approve");
    EXPECT_NE(onDisk.find(kRemoveAds), std::string::npos);
}

TEST_F(SandboxBillingTest, ProductDetailsComeInTheOrderAskedWithUnknownOnesNamed) {
    std::vector<BillingProduct> got;
    std::string error;
    billing().DidFinishRequestForBillingProducts.AddListener(
        this, [&](const std::vector<BillingProduct>& p, const std::string& e) {
            got = p;
            error = e;
        });
    // An unknown identifier does not spoil the request: the two known products still arrive, and
    // the error names the third.
    billing().RequestProducts({kCoins, "tilechase.unknown", kRemoveAds});
    Frames(1);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].identifier, kCoins);
    EXPECT_EQ(got[1].identifier, kRemoveAds);
    EXPECT_EQ(error, "Unknown products: tilechase.unknown");
    // An empty request stands for the whole catalogue.
    billing().RequestProducts({});
    Frames(1);
    EXPECT_EQ(got.size(), billing().Products().size());
    EXPECT_EQ(error, "");
}

TEST_F(SandboxBillingTest, InTheWindowThePurchaseDialogAsksAndItsButtonsDecide) {
    native().SetWindowed(true);
    billing().BuyProduct(kRemoveAds);
    Frames(1);
    const DialogRequest* shown = native().dialogs().shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->kind, DialogKind::Purchase);
    // Name and price in the message come from the catalogue entry, so a change of the packaged
    // product has to be followed here.
    EXPECT_NE(shown->message.find("Remove Ads"), std::string::npos);
    EXPECT_NE(shown->message.find("$2.99"), std::string::npos);
    // The order fixes the object names: "Decline" is second and therefore Button2, which is
    // clicked below.
    EXPECT_EQ(shown->buttons,
              (std::vector<std::string>{"Approve", "Decline", "Cancel", "Approve slowly", "Unverified"}));
    // A windowed dialog does not fall back to the configured outcome, however many frames pass.
    Frames(5);
    EXPECT_TRUE(purchases.empty());  // waits for the player

    engine::GameObject* dialog = world().Find("NativeDialog");
    ASSERT_NE(dialog, nullptr);
    auto* decline = dialog->FindChild("Panel")->FindChild("Button2")->GetComponent<engine::Button>();
    // The widget is clicked directly, so this test needs neither a UiPointer nor a screen size.
    ASSERT_TRUE(decline->Click());
    Frames(1);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].error, "Purchase declined");
    EXPECT_EQ(native().dialogs().shown(), nullptr);
}

TEST_F(SandboxBillingTest, ARefundTakesTheProductBackAndIsReported) {
    Buy(kRemoveAds, "approve");
    std::string error;
    // A refund comes from the script alone, without any call to billing, and is carried out in the
    // next frame.
    ASSERT_TRUE(native().answers().ParseLine(std::string("refund ") + kRemoveAds, error)) << error;
    ASSERT_TRUE(native().answers().ParseLine(std::string("refund ") + kRunner, error)) << error;  // not owned
    Frames(1);
    // The first entry is the purchase and the second its refund. Refunding the runner, which is
    // not owned, adds no event.
    ASSERT_EQ(purchases.size(), 2u);
    EXPECT_EQ(purchases[1].state, TransactionState::Refunded);
    EXPECT_EQ(purchases[1].verification, VerificationState::Success);
    EXPECT_FALSE(billing().IsProductPurchased(kRemoveAds));
    // The refund must have reached the ledger file too, or the restart would bring the product
    // back.
    Restart();
    EXPECT_FALSE(billing().IsProductPurchased(kRemoveAds));
}

TEST_F(SandboxBillingTest, ATapOnApproveDeliversThePurchaseInTheFrameOfTheRelease) {
    // The layout call below uses the same size, so the computed centre is where the pointer hits
    // the button.
    world().Service<engine::Screen>().SetSize(1280, 720);
    world().Service<engine::UiPointer>();
    native().SetWindowed(true);
    billing().BuyProduct(kRunner);
    Frames(1);
    auto* approve =
        world().Find("NativeDialog")->FindChild("Panel")->FindChild("Button1")->GetComponent<engine::Button>();
    const engine::Vector2 at = engine::ScreenLayout::RectOf(*approve, {1280, 720}).center();
    auto& input = world().Service<engine::Input>();
    input.PointerDown(at);
    Frames(1);
    // One frame has to carry the release through the click, the dialog's answer and the delivery.
    // If billing ran before the dialogs were answered, the result would slip into the next frame.
    input.PointerUp(at);
    Frames(1);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].state, TransactionState::Purchased);
    EXPECT_TRUE(billing().IsProductPurchased(kRunner));
}

}  // namespace
