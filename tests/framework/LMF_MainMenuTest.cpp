/*
 * Drives the main menu as a player would, by tapping buttons or calling the menu's methods, and
 * checks what reaches the ads, links, dialogs, store and save. Plain MainMenu tests use the
 * fixture's ads recorder and log; MainMenuWithAds also starts a real Adweave layer against a
 * loopback region server. Panel switches fade, so most tests run time before checking the next
 * panel. Dialogs set to modal stay open until Press answers them, which lets a test look at the
 * question first. Settings and answers that steer a case are put in place before the action that
 * reads them.
 */
#include <gtest/gtest.h>

#include "ads/AW_PrivacyConsent.h"
#include "ads/Adweave.h"
#include "ads/ConsentDialogue.h"
#include "framework/FrameworkHooks.h"
#include "framework/LMFSettings.h"
#include "framework/LMF_LeaderboardManager.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/MenuFixture.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/World.h"
#include "platform/links/Links.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/native/NativeServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "shared/BackendAddresses.h"
#include "support/LoopbackServer.h"
#include "support/NetworkFrames.h"

namespace {

using engine::native::NativeServices;
using engine::native::ShareResult;
using TovaniInteractive::Shared::BackendAddresses;
using TovaniInteractive::Shared::Platforms;

constexpr const char* kClick = "Audio/SFX/ButtonPress";

class MainMenu : public testsupport::MenuFixture {
protected:
    NativeServices& native() { return world().Service<NativeServices>(); }
    /// Leaves the menu for the mode selection and comes back, which shows the menu again.
    void ShowMenuAgain() {
        // Each switch is run through its fade before the next is asked for: the menu stays shown
        // until the first fade-out ends, and only a menu that was really hidden counts as shown
        // again.
        ui().GameSelection();
        FadeThrough();
        ui().BackMainMenuFromMode();
        FadeThrough();
    }
    static void SetPlatform(Platforms p) {
        // The settings are copied, changed and put back whole, so everything but the platform
        // keeps its value.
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
    // Showing the menu once clears FirstLaunch, and that is what separates this ad-free showing
    // from the next one.
    EXPECT_FALSE(GameManager::Instance().FirstLaunch);
    // Runs just past the half-second delay, so the banner call that was still at 0 above has been
    // made.
    Seconds(0.6f);
    EXPECT_EQ(ads.Count("HideBanner"), 1);
    EXPECT_EQ(ads.Count("ShowBanner MainMenu"), 1);

    ShowMenuAgain();
    EXPECT_EQ(ads.Count("ShowAds MainMenu"), 1);
    // The count of 2 includes the banner from the first showing. No extra wait is added here, so
    // the time run inside ShowMenuAgain has to cover the banner's delay as well.
    EXPECT_EQ(ads.Count("ShowBanner MainMenu"), 2);
}

TEST_F(MainMenu, WithoutItsPlacementTheMenuWarnsAndAsksForNoAds) {
    // Must come before OpenScene, because opening the scene already shows the menu and looks for
    // its placement.
    LMFSettings::OverridePlacements({});
    OpenScene();
    ShowMenuAgain();
    Seconds(1);
    // Other calls, such as hiding a banner, may still be recorded; it is the three requests that
    // ask for an ad which must add up to zero.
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
    // Both overlays are left open on purpose when the menu is left, so only the menu's next
    // showing can have closed them.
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
    // Answering no closes the window without asking to quit; only the second round, with the yes
    // button, sets the request.
    EXPECT_FALSE(engine::Application::quitRequested());
    Tap("MainMenu", "ExitButton");
    Tap("MainMenu", "ExitScreen/Window/YesButton");
    EXPECT_TRUE(engine::Application::quitRequested());
    // The quit request is static and outlives this test's world, so it is cleared before another
    // test can see it.
    engine::Application::ClearQuitRequest();
}

TEST_F(MainMenu, PlayOpensTheModeSelectionAndArcadeStartsAMatch) {
    OpenScene();
    Tap("MainMenu", "PlayButton");
    // The crosspromo video is hidden by the tap itself, before the fade has run, not by the panel
    // going away.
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
    // Two frames are far shorter than the fade, so the second call lands while the first switch is
    // still under way. The two seconds after it let everything finish, including a wrongly started
    // second match.
    Frames(2);
    menu().ArcadeGame();  // still fading out
    Seconds(2);
    GridManager* grid = GameManager::Instance().gManager.get();
    ASSERT_NE(grid, nullptr);
    int neighbors = 0;
    // The condition adds 1 for a neighbor of either role and 0 for other pieces, so a second spawn
    // would raise the total to 2.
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

// What rating should lead to on one platform: the number of review prompts answered in the
// sandbox, and whether the rating address is opened instead. Google and Apple give one prompt and
// no link, Amazon a link and no prompt, UDP neither.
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
    // The list of opened links is empty in the other cases, and front() on an empty list is
    // undefined, hence the guard.
    if (GetParam().opensLink) {
        EXPECT_EQ(engine::Links::Opened().front(), LMFSettings::GetRateUsURL().value_or(""));
    }
}

INSTANTIATE_TEST_SUITE_P(Platforms, RateGame,
                         ::testing::Values(RateCase{Platforms::Google, 1, false}, RateCase{Platforms::Apple, 1, false},
                                           RateCase{Platforms::Amazon, 0, true}, RateCase{Platforms::UDP, 0, false}));

// The answer is the word that follows "share " in the scripted line, so "closed" is parsed as
// "share closed".
struct ShareCase {
    const char* answer;
    bool thanked;
};

class ShareGame : public MainMenu, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(ShareGame, OnlyACompletedShareIsThanked) {
    OpenScene();
    std::string error;
    // The answer is scripted before sharing starts, so the share sheet finds it waiting and needs
    // no player. A line that does not parse stops the test with the parser's own error.
    ASSERT_TRUE(native().answers().ParseLine(std::string("share ") + GetParam().answer, error)) << error;
    menu().ShareGame();
    Frames(3);
    bool thanked = false;
    // Looks through all the dialogs answered so far by exact title, so a change of that title in
    // the menu must be made here too.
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
    // The fallback "?" matters: an empty string is found in any text, so with it the check would
    // pass even when no rating address is set.
    EXPECT_NE(copied.find(LMFSettings::GetRateUsURL().value_or("?")), std::string::npos) << copied;
}

TEST_F(MainMenu, LinksOpenTheSettingsAddresses) {
    OpenScene();
    menu().Facebook();
    menu().Youtube();
    menu().Instagram();
    menu().OpenMoreGames();
    // The addresses are listed in the order of the four calls above, since the vectors are
    // compared element by element.
    const std::vector<std::string> expected{LMFSettings::GetFacebookURL(), LMFSettings::GetYoutubeURL(),
                                            LMFSettings::GetInstagramURL(),
                                            LMFSettings::GetMoreGamesURL().value_or("")};
    EXPECT_EQ(engine::Links::Opened(), expected);
}

TEST_F(MainMenu, ALinkNothingCanOpenSaysSoInAnAlert) {
    // Launching off stands for a desktop that opened the link; "false" for xdg-open finding no
    // browser (it starts, then fails); a missing opener for one that cannot even start.
    struct Case {
        const char* what;
        bool launch;
        const char* opener;
        bool alert;
    };
    const Case cases[] = {{"opened", false, "xdg-open", false},
                          {"no browser", true, "false", true},
                          {"no opener", true, "/nonexistent/tilechase-opener", true}};
    OpenScene();
    native().dialogs().modal = true;  // the alert waits for the player, as in the window
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Links::SetLaunchEnabled(c.launch);
        engine::Links::SetOpener(c.opener);
        Tap("MainMenu", "FacebookButton");
        // The opener runs as a process of its own, and "false" fails only after it has started.
        // Waiting for it makes the outcome known, and the frame that follows gives the menu its
        // chance to raise the alert.
        engine::Links::WaitForOpeners();
        Frames(1);
        const engine::native::DialogRequest* asked = native().dialogs().shown();
        ASSERT_EQ(asked != nullptr, c.alert);
        if (!asked) continue;
        EXPECT_EQ(asked->title, LMF_MainMenu::kNoLinkTitle);
        EXPECT_EQ(asked->message, LMF_MainMenu::kNoLinkMessage);
        EXPECT_EQ(asked->buttons, std::vector<std::string>{"Ok"});
        // The alert is closed before the next case; otherwise shown() could still return this one
        // and hide what the next case does.
        ASSERT_TRUE(native().dialogs().Press("Ok"));
        Frames(1);
    }
    // Launching and the opener are static settings, so they are set back here for the tests that
    // follow.
    engine::Links::SetLaunchEnabled(false);
    engine::Links::SetOpener("xdg-open");
}

TEST_F(MainMenu, ALinkButtonWithNoAddressSaysSo) {
    OpenScene();
    native().dialogs().modal = true;
    LMFSettings settings = LMFSettings::Instance();
    // Only the Facebook address is emptied, and after the scene has opened, so the menu has to
    // read it at the moment of the call. The alert comes without a link being recorded as opened.
    settings.SocialMedia_Facebook.clear();
    LMFSettings::SetInstance(settings);
    menu().Facebook();
    Frames(1);
    const engine::native::DialogRequest* asked = native().dialogs().shown();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title, LMF_MainMenu::kNoLinkTitle);
    EXPECT_TRUE(engine::Links::Opened().empty());
}

TEST_F(MainMenu, LeaderboardSaysThereIsNoLeaderboardService) {
    OpenScene();
    // Modal keeps the alert open; shown() returns the dialog that is still waiting for an answer.
    native().dialogs().modal = true;
    Tap("MainMenu", "LeaderboardButton");
    const engine::native::DialogRequest* asked = native().dialogs().shown();
    ASSERT_NE(asked, nullptr) << "the button does not just click";
    EXPECT_EQ(asked->title, LMF_MainMenu::kNoLeaderboardTitle);
    EXPECT_EQ(asked->message, LMF_MainMenu::kNoLeaderboardMessage);
    EXPECT_EQ(asked->buttons, std::vector<std::string>{"Ok"});
}

/// The menu with the ad layer started as at start-up: its region check answered "outside the
/// EEA" by a loopback server, so consent is recorded and the dialogue is built hidden.
class MainMenuWithAds : public MainMenu {
protected:
    static constexpr const char* kRegionPath = "/getconfig/pubvendors";
    void SetUp() override {
        MainMenu::SetUp();
        // The preferences are reloaded and then emptied, so no consent stored by an earlier test
        // can decide the outcome. The region answer and its address are set last but still ahead
        // of Initialize, which the tests call later.
        engine::PlayerPrefs::Reload();
        engine::PlayerPrefs::DeleteAll();
        region.Set(kRegionPath, {200, R"({"is_request_in_eea_or_unknown": false})", "application/json"});
        BackendAddresses::Reset();
        ASSERT_TRUE(BackendAddresses::OverrideRegion(region.base() + kRegionPath));
    }
    void TearDown() override {
        // The menu's world goes first, while the server it may still be talking to is alive; the
        // address override and the preferences are then reset for the next test.
        MainMenu::TearDown();
        region.Release();
        BackendAddresses::Reset();
        engine::PlayerPrefs::Reload();
    }
    /// Opens the scene and starts the ad layer until mediation runs.
    AW_PrivacyConsent& OpenSceneWithAds() {
        OpenScene();
        // This local hides the fixture's recorder of the same name: here ads is the real layer,
        // not the list of recorded calls.
        Adweave& ads = world().CreateObject("Adweave").AddComponent<Adweave>();
        ads.Initialize();
        // The region check goes over a socket, so the number of frames it takes is not fixed; the
        // loop runs until the layer reports itself ready.
        EXPECT_TRUE(testsupport::FramesUntil(world(), [&] { return ads.IsInitialized; }));
        // EXPECT is used because ASSERT can only stand in a function that returns void.
        EXPECT_NE(ads.privacy(), nullptr);
        EXPECT_NE(ads.privacy()->dialogue(), nullptr);
        return *ads.privacy();
    }
    static bool DialogueShown(const AW_PrivacyConsent& privacy) { return Shown(privacy.dialogueObject()); }
    testsupport::LoopbackServer region;
};

TEST_F(MainMenuWithAds, PrivacyReopensTheConsentDialogueWhereConsentIsWithdrawn) {
    AW_PrivacyConsent& privacy = OpenSceneWithAds();
    // The default of -1 tells "never stored" apart from 0, a stored refusal, and 1, a stored
    // consent.
    ASSERT_EQ(engine::PlayerPrefs::GetInt("ConsentGiven", -1), 1) << "outside the EEA consent is recorded";
    ASSERT_FALSE(DialogueShown(privacy));

    Tap("MainMenu", "PrivacyButton");
    EXPECT_TRUE(DialogueShown(privacy));
    EXPECT_FLOAT_EQ(world().time().timeScale, AW_PrivacyConsent::kDialogueTimeScale);
    ConsentDialogue& view = *privacy.dialogue();
    EXPECT_TRUE(view.ConsentToggle->isOn()) << "the dialogue offers the consent ticked";

    // The player accepts the privacy policy, clears the consent box and accepts: the refusal is
    // stored and the menu runs on at its own pace.
    ASSERT_TRUE(view.PrivacyToggle->Click());
    ASSERT_TRUE(view.ConsentToggle->Click());
    ASSERT_FALSE(view.ConsentToggle->isOn());
    ASSERT_TRUE(view.AcceptButton->Click());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ConsentGiven", -1), 0);
    EXPECT_FALSE(DialogueShown(privacy));
    EXPECT_FLOAT_EQ(world().time().timeScale, LMFSettings::GetDefaultTimeScale());

    // And comes back later to give it again.
    Tap("MainMenu", "PrivacyButton");
    ASSERT_TRUE(DialogueShown(privacy));
    // The boxes keep their state between showings. Consent was left cleared, so one click ticks it
    // again, and the privacy policy needs no second click before accepting.
    ASSERT_TRUE(view.ConsentToggle->Click());
    ASSERT_TRUE(view.ConsentToggle->isOn());
    ASSERT_TRUE(view.AcceptButton->Click());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("ConsentGiven", -1), 1);
    EXPECT_FALSE(DialogueShown(privacy));
}

TEST_F(MainMenuWithAds, ServicesAreReachedAndNoneIsSkipped) {
    const AW_PrivacyConsent& privacy = OpenSceneWithAds();
    Tap("MainMenu", "RemoveAdsButton");
    Tap("MainMenu", "RestoreButton");
    Tap("MainMenu", "LeaderboardButton");
    Tap("MainMenu", "PrivacyButton");
    // The whole list is compared, so the order of the taps counts, and a missing or doubled call
    // fails the test.
    EXPECT_EQ(world().Service<FrameworkHooks>().Calls(),
              (std::vector<std::string>{"BuyProduct 0", "RestorePurchases", "ShowLeaderBoard", "ShowConsentDialogue"}));
    for (const auto& l : log.lines) EXPECT_EQ(l.text.find("skipped !"), std::string::npos) << l.text;
    // Headless, the sandbox store approves the remove-ads purchase.
    EXPECT_TRUE(SaveData::Instance()->RemoveAds);
    EXPECT_TRUE(DialogueShown(privacy));
}

TEST_F(MainMenuWithAds, RemoveAdsGoesOnceBoughtAndStaysGoneAtEveryShowing) {
    OpenSceneWithAds();
    // The button is looked up once and the pointer kept: hiding only deactivates the object, so it
    // can still be asked whether it shows.
    engine::GameObject* button = Panel("MainMenu").FindChildPath("RemoveAdsButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(Shown(button));

    Tap("MainMenu", "RemoveAdsButton");  // the sandbox store approves
    ASSERT_TRUE(SaveData::Instance()->RemoveAds);
    Frames(1);
    EXPECT_FALSE(Shown(button)) << "gone at once after the purchase";

    // Without fading both switches finish inside their calls, so the menu is left and shown again
    // with no time run between them.
    SetFading(false);
    ui().StartPlayerSelection();
    ui().StartMainMenu(Scenes::PlayerSelection);
    Frames(1);
    ASSERT_TRUE(Shown(&Panel("MainMenu")));
    EXPECT_FALSE(Shown(button)) << "and at the next showing of the menu";

    // A reset of the progress forgets the purchase's flag: the button is offered again.
    LMF_MainMenu::ResetProgress();
    Frames(1);
    EXPECT_TRUE(Shown(button));
}

TEST_F(MainMenu, RemoveAdsIsHiddenFromTheFirstShowingWhenTheSaveHasAdsRemoved) {
    OpenScene();
    SaveData::Instance()->RemoveAds = true;
    // Switching the panel off and on stands for a new showing. No frame is run afterwards, so the
    // button must be hidden by the showing itself and not by a later update.
    Panel("MainMenu").SetActive(false);
    Panel("MainMenu").SetActive(true);
    EXPECT_FALSE(Shown(Panel("MainMenu").FindChildPath("RemoveAdsButton")))
        << "hidden as the menu shows, not a frame later";
}

TEST_F(MainMenu, PrivacyBeforeTheAdLayerHasStartedWarnsAndShowsNothing) {
    OpenScene();
    Tap("MainMenu", "PrivacyButton");
    // The tap does reach the hook; it is the hook that finds no ad layer, warns and leaves the
    // time scale alone.
    EXPECT_EQ(world().Service<FrameworkHooks>().Calls(), std::vector<std::string>{"ShowConsentDialogue"});
    EXPECT_TRUE(log.Contains("Lumenframe: Privacy dialogue not shown: the ad layer has not started yet !"));
    EXPECT_FLOAT_EQ(world().time().timeScale, LMFSettings::GetDefaultTimeScale());
}

TEST_F(MainMenu, LeaderboardClicksWhileItsManagerExists) {
    OpenScene();
    auto clicks = [&] { return world().Service<engine::AudioSystem>().silent()->StartsOf(kClick); };
    // Without the sound controller no click could be heard, and the zero-difference check further
    // down would prove nothing.
    ASSERT_TRUE(GameManager::Instance().IsSFXControllerAvailable());
    ASSERT_NE(LMF_LeaderboardManager::Instance(), nullptr);
    Tap("MainMenu", "LeaderboardButton");
    EXPECT_EQ(clicks(), 1);

    world().Destroy(&LMF_LeaderboardManager::Instance()->gameObject());
    // The manager is gone from Instance() only after a frame has run, which the assertion below
    // confirms before the second tap.
    Frames(1);
    ASSERT_EQ(LMF_LeaderboardManager::Instance(), nullptr);
    Tap("MainMenu", "LeaderboardButton");
    EXPECT_EQ(clicks(), 1) << "no manager, no click";
    EXPECT_TRUE(log.Contains("Lumenframe: Leaderboard manager not found; leaderboard skipped !"));
}

TEST_F(MainMenu, ResetAsksFirstAndOnlyResetWipesTheSave) {
    struct Case {
        const char* answer;
        bool resets;
    };
    for (const Case c : {Case{"Cancel", false}, Case{"Reset", true}}) {
        SCOPED_TRACE(c.answer);
        // Gives each answer a fresh fixture. The test body starts after one SetUp, so that one is
        // closed first, and the last SetUp here is matched by the framework's own TearDown.
        TearDown();
        SetUp();
        OpenScene();
        SaveData* save = SaveData::Instance();
        ASSERT_NE(save, nullptr);
        save->Coins = 750;
        save->Level = 9;
        save->PlayersData.resize(3);
        save->PlayersData[1].isUnlocked = true;
        // Saving first puts the same values on disk as in memory, so both copies can be checked
        // against the answer.
        ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
        native().dialogs().modal = true;  // the alert waits for the player, as in the window

        Tap("MainMenu", "ResetButton");
        const engine::native::DialogRequest* asked = native().dialogs().shown();
        ASSERT_NE(asked, nullptr) << "RESET asks first";
        EXPECT_EQ(asked->title, "Reset your progress?");
        EXPECT_EQ(asked->buttons, (std::vector<std::string>{"Reset", "Cancel"}));
        EXPECT_EQ(SaveData::Instance()->Coins, 750) << "nothing is wiped while the question is open";
        EXPECT_EQ(folder->ReadSaveJson()["Coins"], 750);

        ASSERT_TRUE(native().dialogs().Press(c.answer));
        // The record is fetched again because a reset may replace it; the old pointer is only
        // compared, and only in the Cancel case, where it must still be the live one.
        const SaveData* after = SaveData::Instance();
        ASSERT_NE(after, nullptr);
        const engine::OrderedJson disk = folder->ReadSaveJson();
        if (c.resets) {
            EXPECT_EQ(after->Coins, 0);
            EXPECT_EQ(after->Level, 1);
            EXPECT_TRUE(after->PlayersData.empty());
            EXPECT_EQ(disk["Coins"], 0);
            EXPECT_EQ(disk["Level"], 1);
            EXPECT_TRUE(disk["PlayersData"].empty());
        } else {
            EXPECT_EQ(after, save) << "the same record stays live";
            EXPECT_EQ(after->Coins, 750);
            EXPECT_EQ(after->Level, 9);
            ASSERT_EQ(after->PlayersData.size(), 3u);
            EXPECT_TRUE(after->PlayersData[1].isUnlocked);
            EXPECT_EQ(disk["Coins"], 750);
            EXPECT_EQ(disk["Level"], 9);
            EXPECT_EQ(disk["PlayersData"][1]["isUnlocked"], true);
        }
    }
}

}  // namespace
