/*
 * Checks the match screen as its template delivers it, and how it behaves when it is activated or
 * badly wired. Most tests follow one pattern: open the screen, change fields or global state,
 * switch the object off and on, and look at what activation made of it. That works because
 * activation is where the screen resets the match, picks the player object and shows its panels.
 * Wiring faults are expected in the log while the screen goes on working.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/GamePlayFixture.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/core/World.h"
#include "platform/resources/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace {

class GamePlayScreen : public testsupport::GamePlayFixture {};

TEST_F(GamePlayScreen, TheShippedScreenWiresEveryWidgetAndSetting) {
    LMF_GamePlay& s = OpenScreen();
    // Pairs each name with whether its reference is set, so that one run reports every unbound
    // widget by name.
    const std::pair<const char*, bool> bound[] = {
        {"ScorePanel", bool(s.ScorePanel)},
        {"ScoreText", bool(s.ScoreText)},
        {"SubLevelPanel", bool(s.SubLevelPanel)},
        {"SubCurrentLevel", bool(s.SubCurrentLevel)},
        {"SubNextLevel", bool(s.SubNextLevel)},
        {"SubLevelProgress", bool(s.SubLevelProgress)},
        {"StartCounterObject", bool(s.StartCounterObject)},
        {"StartCounterText", bool(s.StartCounterText)},
        {"PauseDialogue", bool(s.PauseDialogue)},
        {"ExitDialogue", bool(s.ExitDialogue)},
        {"RewardPanel", bool(s.RewardPanel)},
        {"RewardText", bool(s.RewardText)},
        {"GameWinDialogue", bool(s.GameWinDialogue)},
        {"GameWinMenuButton", bool(s.GameWinMenuButton)},
        {"GameWinNextButton", bool(s.GameWinNextButton)},
        {"GameLooseDialogue", bool(s.GameLooseDialogue)},
        {"ReviveButton", bool(s.ReviveButton)},
        {"ReviveFill", bool(s.ReviveFill)},
        {"tapToPlay", bool(s.tapToPlay)},
        {"replayButton", bool(s.replayButton)},
    };
    for (const auto& [name, ok] : bound) EXPECT_TRUE(ok) << name;
    // A path or field name that cannot be resolved is logged, so a template without mistakes
    // leaves no warnings.
    for (const auto& line : log.lines) EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;

    // Pins the child order, since windows and buttons are also reached by index.
    EXPECT_EQ(s.GameWinDialogue->GetChild(0)->GetChild(2), s.GameWinNextButton.get());
    EXPECT_EQ(s.PauseDialogue->GetChild(0)->GetChild(3)->name(), "ReplayButton");
    EXPECT_TRUE(s.EnableStartCounter && s.EnableScoring && s.EnableSublevelSystem && s.EnableRewardSystem &&
                s.EnableReviveSystem);
    EXPECT_EQ(s.TotalSubLevels, 3);
    EXPECT_EQ(s.GameReward.MultiplierCondition, RewardMultipliers::Score);
    // Tests that wait two game seconds for a dialogue rely on both delays staying at or below 2.
    EXPECT_GE(s.GameWinDelay, 1.0f);
    EXPECT_LE(s.GameWinDelay, 2.0f);
    EXPECT_GE(s.GameLooseDelay, 1.0f);
    EXPECT_LE(s.GameLooseDelay, 2.0f);
    EXPECT_EQ(s.ReviveCountdown, 5);
    ASSERT_NE(s.gridManager, nullptr);
    EXPECT_EQ(s.gridManager->path(), "Game/GridManager");
    // The screen registers itself with the manager, which is how GameWin and GameLoose on the
    // manager reach it.
    EXPECT_EQ(GameManager::Instance().GC.get(), &s);
}

TEST_F(GamePlayScreen, EveryButtonIsPressedWhereItsFaceIsDrawn) {
    OpenScreen();
    int buttons = 0;
    for (const auto& o : world().objects()) {
        const auto* button = o->GetComponent<engine::Button>();
        if (!button) continue;
        ++buttons;
        const auto* face = o->GetComponent<engine::Image>();
        ASSERT_NE(face, nullptr) << o->name();
        // A press is tested against the button's rectangle while the player sees the image, so a
        // difference would leave dead or invisible areas.
        EXPECT_EQ(button->ScreenRect(), face->ScreenRect()) << o->name();
    }
    EXPECT_EQ(buttons, 15);  // twelve of the match screen, SETTINGS, and the overlay's SAVE and CANCEL
}

TEST_F(GamePlayScreen, ActivationResetsTheMatchAndShowsThePanelsItsSwitchesAsk) {
    LMF_GamePlay& s = OpenScreen();
    // From here on every value is set to something a fresh match would not have, so that each
    // check below fails if its reset is skipped.
    GameManager::Instance().Score = 17;
    s.GameEnded = true;
    s.rewardAmount = 9;
    s.RewardPanel->SetActive(true);
    s.PauseDialogue->SetActive(true);
    s.EnableScoring = false;
    s.EnableSublevelSystem = false;
    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);

    EXPECT_EQ(GameManager::Instance().Score, 0);
    EXPECT_EQ(s.ScoreText->text(), "0");
    EXPECT_FALSE(s.GameEnded);
    EXPECT_EQ(s.rewardAmount, 0);
    EXPECT_FALSE(Shown(s.RewardPanel));
    EXPECT_FALSE(Shown(s.PauseDialogue));
    EXPECT_FALSE(Shown(s.ScorePanel));
    EXPECT_FALSE(Shown(s.SubLevelPanel));
    // With the sub-level system off there is no next level to offer, so the win dialogue keeps
    // only its menu button.
    EXPECT_FALSE(s.GameWinNextButton->activeSelf());
    EXPECT_TRUE(s.GameWinMenuButton->activeSelf());
}

TEST_F(GamePlayScreen, TheSelectedCharactersPlayerObjectIsTheOnlyOneActive) {
    struct Case {
        // Index into the screen's player list; 10 and -1 lie outside it and must select nobody
        // instead of reading past its ends.
        int currentPlayer;
        const char* active;  ///< nullptr: none
    };
    for (const Case c : {Case{0, "RunnerA"}, Case{7, "NeighborC"}, Case{10, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.currentPlayer);
        // Set before the screen opens, because the choice is read during activation.
        GameManager::Instance().CurrentPlayer = c.currentPlayer;
        LMF_GamePlay& s = OpenScreen();
        int active = 0;
        // Adds up booleans, which gives the number of active player objects.
        for (const PlayerAttributes& p : s.Players) active += p.PlayerObject->activeSelf();
        EXPECT_EQ(active, c.active ? 1 : 0);
        if (c.active) EXPECT_EQ(s.currentPlayerObj->name(), c.active);
        else EXPECT_FALSE(s.currentPlayerObj);
        world().Destroy(&s.gameObject());
        Frames(1);
    }
}

TEST_F(GamePlayScreen, NoPlayersIsLoggedAndActivationGoesOn) {
    LMF_GamePlay& s = OpenScreen();
    s.Players.clear();
    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);
    EXPECT_TRUE(log.Contains("Lumenframe: No Players have been assigned in the inspector !"));
    EXPECT_TRUE(Shown(s.tapToPlay));
    EXPECT_EQ(PlayerAttributes{}.GetPlayerName(), "No Player Assigned !");
    // The empty list is reported but not filled with a default player.
    EXPECT_EQ(s.Players.size(), 0u);
}

TEST_F(GamePlayScreen, RandomSpawnMovesThePlayerObjectToASpawnPoint) {
    LMF_GamePlay& s = OpenScreen();
    engine::GameObject& point = world().CreateObject("Spawn");
    point.SetPosition({3, 0, -2});
    s.RandomSpawn = true;
    // A single point makes the random choice predictable.
    s.SpawnPoints = {&point};
    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);
    ASSERT_TRUE(s.currentPlayerObj);
    EXPECT_EQ(s.currentPlayerObj->position(), (engine::Vector3{3, 0, -2}));

    s.SpawnPoints.clear();  // nothing to pick from: the player stays
    s.gameObject().SetActive(false);
    s.gameObject().SetActive(true);
    // With no points left the player keeps the position from the activation before, so an empty
    // list must not move it to the origin.
    EXPECT_EQ(s.currentPlayerObj->position(), (engine::Vector3{3, 0, -2}));
}

TEST_F(GamePlayScreen, PathsThatNameNothingAreLoggedAndLeaveTheFieldEmpty) {
    // Each entry breaks in its own way: a path without an object, an object without the wanted
    // component, a field name that does not exist, and two controls whose path leads to no button.
    // The last shows that one bad control does not stop the next from being checked.
    auto t = engine::Template::FromJson(engine::Json::parse(R"({"name": "Screen", "components": [
        {"type": "LMF_GamePlay", "EnableStartCounter": true,
         "ui": {"ScoreText": "Missing/Text", "StartCounterText": "Counter", "NoSuchField": "Counter"},
         "controls": [{"button": "Counter", "action": "PauseGame"}, {"button": "Nowhere", "action": "ResumeGame"}]}],
        "children": [{"name": "Counter", "components": [{"type": "Image"}]}]})"),
                                        "Test/Screen", nullptr);
    ASSERT_TRUE(t);
    LMF_GamePlay& s = *world().Instantiate(*t).GetComponent<LMF_GamePlay>();
    EXPECT_FALSE(s.ScoreText);
    EXPECT_FALSE(s.StartCounterText);  // an Image is no Text
    EXPECT_TRUE(log.Contains("Gameplay screen: ScoreText: nothing at Missing/Text"));
    EXPECT_TRUE(log.Contains("Gameplay screen: no UI field named NoSuchField"));
    EXPECT_TRUE(log.Contains("Gameplay screen: no button at Counter"));
    EXPECT_TRUE(log.Contains("Gameplay screen: no button at Nowhere"));
    // Without its widgets the screen still runs its countdown.
    s.ContinueGame();
    GameSeconds(4.5);
    // The value left once the countdown has run out; together with the time scale of 1 it shows
    // that play was released although no counter text was bound.
    EXPECT_EQ(s.startCounter, -1);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

}  // namespace
