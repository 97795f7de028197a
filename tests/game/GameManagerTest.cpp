/*
 * Checks how the game manager starts up, loads the save file, raises its events, keeps the score
 * and finds the arena manager and the flow controller. Each test gets a headless world and a save
 * folder of its own. Loading tests first put a file on disk with StoreCoins, which also drops the
 * live record so that InitializeGame has to read the file. Screens share one journal, whose
 * entries show who was served, in which order and with which coins. The references to the other
 * objects are checked around InitGridManager and InitializeGC, which look them up when called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/FadeSystem.h"
#include "framework/LMF_GamePlay.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "framework/SaveFolder.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"

namespace {

// The save folder is set up after the world and released before the world is torn down, so it
// exists only while the world does.
class GameManagerTest : public testsupport::HeadlessWorld {
protected:
    void SetUp() override {
        HeadlessWorld::SetUp();
        folder = std::make_unique<testsupport::SaveFolder>();
    }
    void TearDown() override {
        folder.reset();
        HeadlessWorld::TearDown();
    }
    std::size_t ObjectsNamed(const std::string& name) {
        std::size_t n = 0;
        // Destroyed objects can still be in the list until they are flushed, so only living ones
        // count.
        for (auto& o : world().objects())
            if (o->IsAlive() && o->name() == name) ++n;
        return n;
    }
    /// Leaves a save file with `coins` on disk and no live record, as before a game start.
    void StoreCoins(int coins) {
        // Saving needs a live record, so one is made, written and then cleared; left in place, it
        // would hide whether InitializeGame read the file. A failed ASSERT here ends only this
        // helper, not the test that called it.
        SaveData::CreateInstance().Coins = coins;
        ASSERT_TRUE(LMF_SaveSystem::SaveProgress());
        SaveData::ClearInstance();
    }

    std::unique_ptr<testsupport::SaveFolder> folder;
    testsupport::LogCapture log;
};

/// A framework screen doing the start-up handshake.
struct Screen {
    std::string name;
    std::vector<std::string>* journal;
    // The screen's address is the key for both adding and removing, so a screen must not move or
    // go away while it is subscribed.
    void Subscribe() { GameManager::Instance().OnGameInitialized.Add(this, &Screen::OnInitialized); }
    void OnInitialized() {
        // Removes itself while the event is still being raised. The event has to cope with that
        // and still reach the screens behind it, as the test with splash and menu shows.
        GameManager::Instance().OnGameInitialized.Remove(this, &Screen::OnInitialized);
        journal->push_back(name + " coins " + std::to_string(SaveData::Instance()->Coins));
    }
};

TEST_F(GameManagerTest, FirstReadCreatesTheObjectAndOneFader) {
    GameManager& game = GameManager::Instance();
    EXPECT_EQ(&GameManager::Instance(), &game);
    // The manager was read twice by now, yet there is one fader: later reads do not build it
    // again.
    EXPECT_EQ(ObjectsNamed("FadeSystem"), 1u);
    ASSERT_NE(FadeSystem::Instance(), nullptr);
    EXPECT_EQ(FadeSystem::Instance()->gameObject().name(), "FadeSystem");

    EXPECT_EQ(game.CurrentLevel, 1);
    EXPECT_TRUE(game.FirstLaunch);
    EXPECT_EQ(game.CurrentPlayer, 0);
    EXPECT_EQ(game.Score, 0);
    EXPECT_EQ(game.gameType, GameType::None);
    EXPECT_FALSE(game.gManager);
    EXPECT_FALSE(game.GC);
}

TEST_F(GameManagerTest, InitializeGameLoadsTheSaveFileOnlyOnce) {
    StoreCoins(25);
    GameManager& game = GameManager::Instance();
    game.InitializeGame();
    ASSERT_NE(SaveData::Instance(), nullptr);
    EXPECT_EQ(SaveData::Instance()->Coins, 25);

    // A later call must not read the file again: an edit on disk changes nothing now.
    folder->WriteSave("not even JSON");
    SaveData::Instance()->Coins = 30;  // progress in memory is the truth
    game.InitializeGame();
    // A second load would show in one of these three ways: the coins would no longer be 30, the
    // broken file would have been replaced, or a corrupt copy would have been kept aside.
    EXPECT_EQ(SaveData::Instance()->Coins, 30);
    EXPECT_EQ(folder->ReadSave(), "not even JSON");
    EXPECT_TRUE(folder->CorruptCopies().empty());
}

TEST_F(GameManagerTest, FirstStartWithoutAFileWritesOne) {
    GameManager::Instance().InitializeGame();
    EXPECT_TRUE(std::filesystem::exists(folder->SavePath()));
    EXPECT_TRUE(log.Contains("Lumenframe: Game save file successfully created at: " + folder->SavePath().string()));
}

TEST_F(GameManagerTest, EveryInitializeGameServesTheScreensWaitingThen) {
    StoreCoins(7);
    std::vector<std::string> journal;
    Screen splash{"splash", &journal}, menu{"menu", &journal}, sound{"sound", &journal};
    GameManager& game = GameManager::Instance();

    splash.Subscribe();
    menu.Subscribe();
    game.InitializeGame();
    EXPECT_EQ(journal, (std::vector<std::string>{"splash coins 7", "menu coins 7"}));

    // Subscribes after the first call is over. The second call serves it alone, and the 7 coins
    // show that the loaded record is still there.
    sound.Subscribe();
    game.InitializeGame();  // the earlier screens removed themselves and do not run again
    EXPECT_EQ(journal, (std::vector<std::string>{"splash coins 7", "menu coins 7", "sound coins 7"}));
    EXPECT_FALSE(game.OnGameInitialized.HasSubscribers());
}

TEST_F(GameManagerTest, StartCounterCompleteRaisesOnlyForSubscribers) {
    GameManager& game = GameManager::Instance();
    game.StartCounterComplete();  // nobody listens: nothing happens
    int raised = 0;
    // The counter's address serves as the key, and the callback refers to the local counter, so it
    // is removed below before the counter goes out of scope.
    game.OnStartCounterCompleted.Add(&raised, [&raised] { ++raised; });
    game.StartCounterComplete();
    EXPECT_EQ(raised, 1);
    game.OnStartCounterCompleted.Remove(&raised);
}

TEST_F(GameManagerTest, ScoreCountsDownAndTheScoreTextFollows) {
    engine::GameObject& screen = world().CreateObject("GamePlay");
    // The controller has to exist before InitializeGC, which looks for it in the world. Its text
    // is attached by hand because no scene is built here.
    LMF_GamePlay& flow = screen.AddComponent<LMF_GamePlay>();
    flow.ScoreText = &world().CreateObject("Score", &screen).AddComponent<engine::Text>();
    GameManager& game = GameManager::Instance();
    game.InitializeGC();
    ASSERT_EQ(game.GC.get(), &flow);

    game.Score = 0;
    // The argument is added to the score, not stored as the score: 0 + 40 - 1 = 39.
    game.UpdateScore(40);  // the layout adds its tiles
    game.UpdateScore(-1);  // one tile unlocked
    EXPECT_EQ(game.Score, 39);
    EXPECT_EQ(flow.ScoreText->text(), "39");
}

TEST_F(GameManagerTest, WithoutAFlowControllerTheScoreStillCounts) {
    GameManager& game = GameManager::Instance();
    game.InitializeGC();
    EXPECT_FALSE(game.GC);
    game.UpdateScore(5);
    // None of these calls has a controller to pass its result to, so each must cope with the empty
    // reference; the score staying at 5 shows that they leave it alone as well.
    game.GameWin();
    game.GameLoose();
    game.UpdateRewards(100);
    EXPECT_EQ(game.Score, 5);
}

TEST_F(GameManagerTest, InitGridManagerFollowsTheArenaManagerThatReplacedTheOldOne) {
    GameManager& game = GameManager::Instance();
    game.InitGridManager();
    EXPECT_FALSE(game.gManager);

    engine::GameObject& first = world().CreateObject("GridManager");
    GridManager& oldManager = first.AddComponent<GridManager>();
    game.InitGridManager();
    EXPECT_EQ(game.gManager.get(), &oldManager);

    // Back to the menu: the old manager is removed and a new one made in the same step.
    world().Destroy(&first);
    EXPECT_FALSE(game.gManager);  // a stale reference reads as none
    GridManager& newManager = world().CreateObject("GridManager").AddComponent<GridManager>();
    // The old object is destroyed but not yet flushed at this point, so the lookup has to pass
    // over it and settle on the new manager.
    game.InitGridManager();
    EXPECT_EQ(game.gManager.get(), &newManager);
}

}  // namespace
