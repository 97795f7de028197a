// The coin store, the character selection and restored purchases, driven by UI scripts through
// the real game binary, as a tester would.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/json/JsonFields.h"
#include "support/Binary.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::Outcome;
using testsupport::ReadText;

// Plays UI scripts against the game binary and reads the result from the save and the log, not
// from the screen. Play runs a script on the fixture's data folder and Save parses the file it
// leaves. The folder lasts for the whole test, so a second Play goes on from the state of the
// first.
class StoreUiScriptTest : public ::testing::Test {
protected:
    Outcome Play(const char* script) const {
        // The scripts are found from the resources folder: its parent is taken as the project's
        // root.
        const fs::path path = fs::path(TILECHASE_RESOURCES).parent_path() / "tests/app/scripts" / script;
        return testsupport::RunTilechase(
            "--headless --ui-script " + path.string() + " --data-dir " + data.string() + " --seed 3", dir);
    }
    engine::OrderedJson Save() const {
        return engine::OrderedJson::parse(ReadText(data / "SavedGame.json"), nullptr, false);
    }
    testsupport::TempFolder temp{"storescript"};
    const fs::path dir = temp.path();
    const fs::path data = dir / "data";
};

TEST_F(StoreUiScriptTest, CoinsUnlocksAndPurchasesLandInTheSaveAndComeBackOnRestore) {
    const Outcome buy = Play("store_buy.ui");
    ASSERT_EQ(buy.status, 0) << buy.err;
    engine::OrderedJson save = Save();
    ASSERT_TRUE(save.is_object());
    // 500 + 0 - 300 = 200.
    EXPECT_EQ(save["Coins"], 200) << "500 from the approved pack, none from the declined one, 300 for Maple";
    EXPECT_EQ(save["CurrentRunner"], 2);
    EXPECT_EQ(save["RemoveAds"], true);
    // Stops the test before the indexes below could reach past a shorter list.
    ASSERT_EQ(save["PlayersData"].size(), 10u);
    EXPECT_EQ(save["PlayersData"][2]["isUnlocked"], true);
    EXPECT_EQ(save["PlayersData"][3]["isUnlocked"], true);
    const std::string log = ReadText(data / "Player.log");
    EXPECT_NE(log.find("Player character: RunnerC"), std::string::npos) << "the match spawned Maple";

    // Removes the save alone and leaves the rest of the data folder. Whatever comes back after the
    // restore, such as RemoveAds and Jet, cannot have been read from the old save.
    fs::remove(data / "SavedGame.json");
    const Outcome restore = Play("store_restore.ui");
    ASSERT_EQ(restore.status, 0) << restore.err;
    save = Save();
    ASSERT_TRUE(save.is_object());
    EXPECT_EQ(save["Coins"], 0) << "coins are not the store's to restore";
    EXPECT_EQ(save["RemoveAds"], true);
    EXPECT_EQ(save["PlayersData"][2]["isUnlocked"], false) << "Maple was bought with coins, lost with the save";
    EXPECT_EQ(save["PlayersData"][3]["isUnlocked"], true) << "Jet was bought in the store";
}

TEST_F(StoreUiScriptTest, AnOwnedCharacterIsRefusedInTheStoreWithTheCoinsUnchanged) {
    const Outcome run = Play("store_owned.ui");
    ASSERT_EQ(run.status, 0) << run.err;
    const engine::OrderedJson save = Save();
    ASSERT_TRUE(save.is_object());
    // 500 + 500 - 300 - 400 = 300, so a second charge for either character would show here.
    EXPECT_EQ(save["Coins"], 300) << "1000 from two packs, 300 for Maple, 400 for Old Bristle, nothing more";
    ASSERT_EQ(save["PlayersData"].size(), 10u);
    EXPECT_EQ(save["PlayersData"][2]["isUnlocked"], true);
    EXPECT_EQ(save["PlayersData"][7]["isUnlocked"], true);
    const std::string log = ReadText(data / "Player.log");
    // Counts the places where the text occurs, moving on one character after each find; 0 when
    // there is none. The dialogs are counted in the log because the save cannot show that a
    // refusal was displayed.
    const auto count = [&log](const std::string& text) {
        int n = 0;
        for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Native dialog \"Already Owned\""), 2) << "Maple, then Old Bristle the second time";
    EXPECT_EQ(count("Native dialog \"Confirm your purchase\""), 1) << "only Old Bristle's first tap asked";
}

}  // namespace
