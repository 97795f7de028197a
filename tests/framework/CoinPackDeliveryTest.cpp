// A paid coin pack between the store's record and the save file: a crash or a full disk in
// between never loses it, and no record of the store pays it twice.

#include <gtest/gtest.h>

#include <filesystem>

#include "framework/LMF_InAppController.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/LMF_StoreManager.h"
#include "framework/StoreFixture.h"
#include "platform/files/Files.h"
#include "platform/sdk/native/BillingLedger.h"

namespace fs = std::filesystem;

namespace {

using engine::native::BillingLedger;
using engine::native::BillingTransaction;
using engine::native::TransactionState;
using engine::native::VerificationState;

constexpr const char* kSmall = "tilechase.coins.small";  // 500 coins, product 1

class CoinPackDeliveryTest : public testsupport::StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        StartServices();
    }
    void StartServices() {
        store = &MakeStore();
        purchases = &MakePurchases();
    }
    /// The game ends without another save (a crash) and starts again on the same folder: the
    /// save record comes from the file, the store from its record.
    void CrashAndRestart() {
        world().Destroy(&purchases->gameObject());
        world().Destroy(&store->gameObject());
        Frames(1);
        SaveData::ClearInstance();
        SaveData::CreateInstance();
        LMF_SaveSystem::LoadProgress();
        RestartNative();
        StartServices();
        Frames(2);
    }
    /// Makes the next saves fail as on a full disk: a folder where the save file goes.
    void BreakTheSave() {
        fs::remove(folder->SavePath());
        fs::create_directories(folder->SavePath() / "in-the-way");
    }
    void MendTheSave() { fs::remove_all(folder->SavePath()); }
    std::size_t OpenInTheStore() { return native().sandboxBilling().ledger().pending.size(); }
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const auto& a : DrainAlerts()) titles.push_back(a.title);
        return titles;
    }
    void BuySmallPack() {
        Script("purchase approve");
        store->PurchaseCurrencyItem(1);
        Frames(1);
    }

    LMF_InAppController* purchases = nullptr;
    LMF_StoreManager* store = nullptr;
};

TEST_F(CoinPackDeliveryTest, APackStaysOpenInTheStoreUntilItsCoinsAreSavedAndIsPaidOnce) {
    BuySmallPack();
    EXPECT_EQ(Titles(), std::vector<std::string>{"Item Purchased"});
    EXPECT_EQ(SavedFile()["Coins"], 500);
    EXPECT_EQ(OpenInTheStore(), 0u) << "finished once the save was on disk";
    CrashAndRestart();
    EXPECT_EQ(save().Coins, 500);
    EXPECT_TRUE(Titles().empty());
}

TEST_F(CoinPackDeliveryTest, APackWhoseSaveFailedIsSaidInTheGameAndDeliveredAgainAfterACrash) {
    LMF_SaveSystem::SaveProgress();
    BreakTheSave();
    BuySmallPack();
    const auto alerts = DrainAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].title, "Item Purchased");
    EXPECT_EQ(alerts[1].title, LMF_StoreManager::kNotSavedTitle);
    EXPECT_EQ(alerts[1].message, LMF_StoreManager::kNotSavedMessage);
    EXPECT_EQ(save().Coins, 500);  // yours in play
    EXPECT_EQ(OpenInTheStore(), 1u);
    MendTheSave();
    CrashAndRestart();  // nothing saved the coins before the crash
    EXPECT_EQ(save().Coins, 500);
    EXPECT_EQ(SavedFile()["Coins"], 500);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Item Purchased"});
    EXPECT_EQ(OpenInTheStore(), 0u);
    CrashAndRestart();
    EXPECT_EQ(save().Coins, 500);
}

TEST_F(CoinPackDeliveryTest, APackWhoseCoinsALaterSaveHeldIsNotPaidAgainAtTheNextStart) {
    LMF_SaveSystem::SaveProgress();
    BreakTheSave();
    BuySmallPack();
    DrainAlerts();
    MendTheSave();
    ASSERT_TRUE(LMF_SaveSystem::SaveProgress());  // a match's reward, say, saves the record
    EXPECT_EQ(OpenInTheStore(), 1u);
    CrashAndRestart();
    EXPECT_EQ(save().Coins, 500);
    EXPECT_TRUE(Titles().empty());
    EXPECT_TRUE(log.Contains("LMF_InAppController: purchase " + save().DeliveredPurchases.at(0) +
                             " is in the save already; not credited again"));
    EXPECT_EQ(OpenInTheStore(), 0u);
}

TEST_F(CoinPackDeliveryTest, RepeatedOrUnknownOpenPurchasesInTheStoresRecordPayEachPurchaseOnce) {
    engine::Json pending = engine::Json::array();
    const auto open = [&](const std::string& product, const std::string& transaction) {
        pending.push_back({{"product", product}, {"transaction", transaction}, {"completesAt", now - 10}});
    };
    open(kSmall, "sandbox-1");
    open(kSmall, "sandbox-1");                    // the same transaction twice
    open("tilechase.coins.medium", "sandbox-1");  // a transaction reused for another product
    open("tilechase.coins.medium", "sandbox-3000");
    open("tilechase.nothing", "sandbox-3001");  // a product the store does not sell
    for (int i = 2; i < 20000; ++i) open(kSmall, "sandbox-" + std::to_string(i));  // one product open many times
    ASSERT_TRUE(engine::Files::WriteAtomic(folder->dir() / BillingLedger::kFileName,
                                           engine::Json{{"version", 1}, {"nextTransaction", 4000},
                                                        {"pending", pending}}.dump()));
    CrashAndRestart();
    EXPECT_EQ(save().Coins, 500 + 1500);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Item Purchased", "Item Purchased"}));
    EXPECT_EQ(OpenInTheStore(), 0u);
    CrashAndRestart();
    EXPECT_EQ(save().Coins, 2000);
}

TEST_F(CoinPackDeliveryTest, ADeliveryOfATransactionTheSaveHoldsIsNotCredited) {
    save().RecordPurchase("sandbox-77");
    BillingTransaction t;
    t.productIdentifier = kSmall;
    t.transactionIdentifier = "sandbox-77";
    t.state = TransactionState::Purchased;
    t.verification = VerificationState::Success;
    purchases->OnDidFinishProductPurchase(t);
    purchases->OnDidFinishProductPurchase(t);
    EXPECT_EQ(save().Coins, 0);
    EXPECT_TRUE(Titles().empty());
    t.transactionIdentifier = "sandbox-78";
    purchases->OnDidFinishProductPurchase(t);
    purchases->OnDidFinishProductPurchase(t);  // the same delivery twice in one run
    EXPECT_EQ(save().Coins, 500);
}

}  // namespace
