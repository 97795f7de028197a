#include <gtest/gtest.h>

#include "framework/FrameworkHooks.h"
#include "framework/LMFSettings.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/MenuFixture.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/app/Application.h"
#include "platform/links/Links.h"
#include "platform/sdk/native/NativeServices.h"

namespace {

using engine::native::NativeServices;
using engine::native::ShareResult;
using TovaniInteractive::Shared::Platforms;

class MainMenu : public testsupport::MenuFixture {
protected:
    NativeServices& native() { return world().Service<NativeServices>(); }
    /// Leaves the menu for the mode selection and comes back, which shows the menu again.
    void ShowMenuAgain() {
        ui().GameSelection();
        FadeThrough();
        ui().BackMainMenuFromMode();
        FadeThrough();
    }
    static void SetPlatform(Platforms p) {
        LMFSettings settings = LMFSettings::Instance();
        settings.Platform = p;
        LMFSettings::SetInstance(settings);
    }
};

TEST_F(MainMenu, FirstShowingHasNoFullScreenAdTheSecondHasOne) {
    OpenScene();
    EXPECT_EQ(ads.Count("ShowAds MainMenu"), 0);
    EXPECT_EQ(ads.Count("ShowCrosspromoVideo"), 1);
    EXPECT_EQ(ads.Count("ShowBanner MainMenu"), 0) << "the banner waits half a second";
    EXPECT_FALSE(GameManager::Instance().FirstLaunch);
    Seconds(0.6f);
    EXPECT_EQ(ads.Count("HideBanner"), 1);
    EXPECT_EQ(ads.Count("ShowBanner MainMenu"), 1);

    ShowMenuAgain();
    EXPECT_EQ(ads.Count("ShowAds MainMenu"), 1);
    EXPECT_EQ(ads.Count("ShowBanner MainMenu"), 2);
}

TEST_F(MainMenu, WithoutItsPlacementTheMenuWarnsAndAsksForNoAds) {
    LMFSettings::OverridePlacements({});
    OpenScene();
    ShowMenuAgain();
    Seconds(1);
    EXPECT_TRUE(ads.calls.empty() ||
                ads.Count("ShowAds MainMenu") + ads.Count("ShowBanner MainMenu") + ads.Count("ShowCrosspromoVideo") ==
                    0);
    bool warned = false;
    for (const auto& l : log.lines)
        warned |= l.text.find("Placement not defined for MainMenu in LMFSettings !") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(MainMenu, ShowingTheMenuHidesItsOverlays) {
    OpenScene();
    menu().OpenSettingsScreen();
    menu().OpenExitScreen();
    ASSERT_TRUE(Shown(menu().SettingsScreen.get()));
    ShowMenuAgain();
    EXPECT_FALSE(Shown(menu().SettingsScreen.get()));
    EXPECT_FALSE(Shown(menu().ExitScreen.get()));
}

TEST_F(MainMenu, OverlaysOpenAndCloseFromTheirButtons) {
    OpenScene();
    Tap("MainMenu", "SettingsButton");
    EXPECT_TRUE(Shown(menu().SettingsScreen.get()));
    EXPECT_EQ(ads.Count("HideCrosspromoVideo"), 1);
    Tap("MainMenu", "SettingsScreen/Window/DiscardButton");
    EXPECT_FALSE(Shown(menu().SettingsScreen.get()));
    Tap("MainMenu", "ExitButton");
    EXPECT_TRUE(Shown(menu().ExitScreen.get()));
    Tap("MainMenu", "ExitScreen/Window/NoButton");
    EXPECT_FALSE(Shown(menu().ExitScreen.get()));
    EXPECT_FALSE(engine::Application::quitRequested());
    Tap("MainMenu", "ExitButton");
    Tap("MainMenu", "ExitScreen/Window/YesButton");
    EXPECT_TRUE(engine::Application::quitRequested());
    engine::Application::ClearQuitRequest();
}

TEST_F(MainMenu, PlayOpensTheModeSelectionAndArcadeStartsAMatch) {
    OpenScene();
    Tap("MainMenu", "PlayButton");
    EXPECT_EQ(ads.Count("HideCrosspromoVideo"), 1);
    FadeThrough();
    EXPECT_FALSE(Shown(&Panel("MainMenu")));
    EXPECT_TRUE(Shown(&Panel("ModeSelection")));
    Tap("ModeSelection", "ArcadeButton");
    FadeThrough();
    EXPECT_TRUE(Shown(&Panel("GamePlay")));
    EXPECT_FALSE(Shown(&Panel("ModeSelection")));
    EXPECT_EQ(GameManager::Instance().gameType, GameType::Arcade);
}

TEST_F(MainMenu, ASecondArcadeTapWhileTheSwitchFadesIsIgnored) {
    OpenScene();
    ui().GameSelection();
    FadeThrough();
    menu().ArcadeGame();
    Frames(2);
    menu().ArcadeGame();  // still fading out
    Seconds(2);
    GridManager* grid = GameManager::Instance().gManager.get();
    ASSERT_NE(grid, nullptr);
    int neighbors = 0;
    for (const auto& c : grid->spawned) neighbors += c.role == "aiNeighbor" || c.role == "playerNeighbor";
    EXPECT_EQ(neighbors, 1) << "laid out and spawned once";
    EXPECT_EQ(GameManager::Instance().Score, grid->LevelTiles) << "one layout's tiles";
}

TEST_F(MainMenu, CustomAndCharactersOpenTheirPanels) {
    OpenScene();
    Tap("MainMenu", "CharactersButton");
    FadeThrough();
    EXPECT_TRUE(Shown(&Panel("PlayerSelection")));
    Tap("PlayerSelection", "BackButton");
    FadeThrough();
    EXPECT_TRUE(Shown(&Panel("MainMenu")));
    ui().GameSelection();
    FadeThrough();
    Tap("ModeSelection", "CustomButton");
    FadeThrough();
    EXPECT_TRUE(Shown(&Panel("CustomGameSelection")));
}

struct RateCase {
    Platforms platform;
    std::size_t reviews;
    bool opensLink;
};

class RateGame : public MainMenu, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateGame, ByPlatform) {
    SetPlatform(GetParam().platform);
    OpenScene();
    menu().RateGame();
    Frames(2);
    EXPECT_EQ(native().sandboxUi().reviewAnswers().size(), GetParam().reviews);
    EXPECT_EQ(engine::Links::Opened().size(), GetParam().opensLink ? 1u : 0u);
    if (GetParam().opensLink) {
        EXPECT_EQ(engine::Links::Opened().front(), LMFSettings::GetRateUsURL().value_or(""));
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, RateGame,
                         ::testing::Values(RateCase{Platforms::Google, 1, false}, RateCase{Platforms::Apple, 1, false},
                                           RateCase{Platforms::Amazon, 0, true}, RateCase{Platforms::UDP, 0, false}));

struct ShareCase {
    const char* answer;
    bool thanked;
};

class ShareGame : public MainMenu, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareGame, OnlyACompletedShareIsThanked) {
    OpenScene();
    std::string error;
    ASSERT_TRUE(native().answers().ParseLine(std::string("share ") + GetParam().answer, error)) << error;
    menu().ShareGame();
    Frames(3);
    bool thanked = false;
    for (const auto& a : native().dialogs().answered()) thanked |= a.title == "Share Successfull";
    EXPECT_EQ(thanked, GetParam().thanked);
}

INSTANTIATE_TEST_SUITE_P(Results, ShareGame,
                         ::testing::Values(ShareCase{"completed", true}, ShareCase{"closed", false},
                                           ShareCase{"failed", false}));

TEST_F(MainMenu, ShareTextNamesTheGameAndTheStoreAndCopiesTheLink) {
    OpenScene();
    menu().ShareMessage = "Come and play.";
    EXPECT_EQ(menu().ShareText(), engine::Application::productName() + " - Google Store \nCome and play.");
    menu().ShareGame();
    Frames(2);
    const std::string copied = native().clipboard().text();
    EXPECT_NE(copied.find("Come and play."), std::string::npos) << copied;
    EXPECT_NE(copied.find(LMFSettings::GetRateUsURL().value_or("?")), std::string::npos) << copied;
}

TEST_F(MainMenu, LinksOpenTheSettingsAddresses) {
    OpenScene();
    menu().Facebook();
    menu().Youtube();
    menu().Instagram();
    menu().OpenMoreGames();
    const std::vector<std::string> expected{LMFSettings::GetFacebookURL(), LMFSettings::GetYoutubeURL(),
                                            LMFSettings::GetInstagramURL(),
                                            LMFSettings::GetMoreGamesURL().value_or("")};
    EXPECT_EQ(engine::Links::Opened(), expected);
}

TEST_F(MainMenu, ServicesAreReachedThroughTheirHooks) {
    OpenScene();
    Tap("MainMenu", "RemoveAdsButton");
    Tap("MainMenu", "RestoreButton");
    Tap("MainMenu", "LeaderboardButton");
    Tap("MainMenu", "PrivacyButton");
    EXPECT_EQ(FrameworkHooks::Calls(),
              (std::vector<std::string>{"BuyProduct 0", "RestorePurchases", "ShowLeaderBoard", "ShowConsentDialogue"}));
    // The purchase controller and the leaderboard manager are part of the scene: only the
    // privacy dialogue is skipped. Headless, the sandbox store approves the remove-ads purchase.
    int warnings = 0;
    for (const auto& l : log.lines) warnings += l.text.find("skipped !") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(SaveData::Instance()->RemoveAds);
}

TEST_F(MainMenu, ResetGameLeavesAFreshRecordInMemoryAndOnDisk) {
    OpenScene();
    SaveData* save = SaveData::Instance();
    ASSERT_NE(save, nullptr);
    save->Coins = 750;
    save->Level = 9;
    save->PlayersData.resize(3);
    save->PlayersData[1].isUnlocked = true;
    ASSERT_TRUE(LMF_SaveSystem::SaveProgress());

    Tap("MainMenu", "ResetButton");
    const SaveData* fresh = SaveData::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Coins, 0);
    EXPECT_EQ(fresh->Level, 1);
    EXPECT_TRUE(fresh->PlayersData.empty());
    const engine::OrderedJson disk = folder->ReadSaveJson();
    EXPECT_EQ(disk["Coins"], 0);
    EXPECT_EQ(disk["Level"], 1);
    EXPECT_TRUE(disk["PlayersData"].empty());
}

}  // namespace
