/*
 * Drives the setup panel for a custom game through the menu and checks the values it shows, keeps
 * and hands on. Open walks from the first scene to the panel and fetches its GameSelection, so it
 * has to run before a test touches `setup`. The tests then move sliders, tap buttons or call the
 * panel's methods, and read back texts, lit buttons and chosen values. Those that start a match go
 * on to read the choices from the GridManager that GameManager refers to.
 */
#include <gtest/gtest.h>

#include "framework/MenuFixture.h"
#include "game/GameManager.h"
#include "game/GameSelection.h"
#include "game/GridManager.h"

namespace {

class CustomSetup : public testsupport::MenuFixture {
protected:
    void Open() {
        OpenScene();
        ui().GameSelection();
        // Each fade has to end before the next step, since input given during a switch can be
        // ignored, as the last test shows for a second start.
        FadeThrough();
        ui().StartCustomGame();
        FadeThrough();
        setup = world().FindObjectOfType<GameSelection>();
        ASSERT_NE(setup, nullptr);
    }
    // A button's first child is its highlight. A missing button or a button without children
    // counts as not lit instead of crashing the test.
    static bool Lit(const engine::Ref<engine::GameObject>& button) {
        return button && button->GetChild(0) && button->GetChild(0)->activeSelf();
    }
    std::vector<bool> Lit(const std::vector<engine::Ref<engine::GameObject>>& buttons) {
        std::vector<bool> out;
        for (const auto& b : buttons) out.push_back(Lit(b));
        return out;
    }
    GameSelection* setup = nullptr;
};

TEST_F(CustomSetup, OpeningShowsTheDefaults) {
    Open();
    EXPECT_EQ(setup->runnterCountTxt->text(), "1");
    EXPECT_EQ(setup->mapSizeTxt->text(), "SMALL");
    EXPECT_EQ(setup->runnerCountSlider->value(), 1.0f);
    EXPECT_EQ(setup->mapSizeSlider->value(), 1.0f);
    EXPECT_EQ(Lit(setup->playerTypeButton), (std::vector<bool>{true, false}));
    EXPECT_EQ(Lit(setup->difficultyButton), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(setup->playerType, PlayerType::Runner);
    EXPECT_EQ(setup->difficulty, 1);
}

// `setup` is fetched once and still used after closing and reopening, so it is the same component
// that has to reset itself, not a fresh one.
TEST_F(CustomSetup, EveryOpeningStartsAgainFromTheDefaults) {
    Open();
    setup->SelectPlayerType(2);
    setup->mapSizeSlider->SetValue(4);
    ui().BackGameSelectFromCustomGame();
    FadeThrough();
    ui().StartCustomGame();
    FadeThrough();
    EXPECT_EQ(setup->playerType, PlayerType::Runner);
    EXPECT_EQ(setup->mapSizeSlider->value(), 1.0f);
    // The text is set to "SMALL" and then the slider's move back to 1 writes its own name.
    EXPECT_EQ(setup->mapSizeTxt->text(), "Small");
    EXPECT_EQ(Lit(setup->playerTypeButton), (std::vector<bool>{true, false}));
}

struct SizeName {
    float value;
    const char* name;  ///< empty: the text stays as it was
};

class MapSizeText : public CustomSetup, public ::testing::WithParamInterface<SizeName> {};

TEST_P(MapSizeText, FollowsTheSlider) {
    Open();
    // With whole numbers on, 2.5 could not reach the text handler as it is. The text "before" then
    // shows whether the handler wrote anything: 2 gives "Medium", while 2.5 leaves "before"
    // standing.
    setup->mapSizeSlider->SetWholeNumbers(false);
    setup->mapSizeTxt->SetText("before");
    setup->mapSizeSlider->SetValue(GetParam().value);
    const std::string name = GetParam().name;
    EXPECT_EQ(setup->mapSizeTxt->text(), name.empty() ? "before" : name);
}

INSTANTIATE_TEST_SUITE_P(Values, MapSizeText,
                         ::testing::Values(SizeName{2, "Medium"}, SizeName{3, "Large"}, SizeName{4, "Huge"},
                                           SizeName{5, "Jumbo"}, SizeName{2.5f, ""}));

TEST_F(CustomSetup, BackToOneReadsSmallInItsOwnCase) {
    Open();
    // The slider opens at 1, so it has to move away first; only then is going back to 1 a change
    // that writes the text.
    setup->mapSizeSlider->SetValue(5);
    EXPECT_EQ(setup->mapSizeTxt->text(), "Jumbo");
    setup->mapSizeSlider->SetValue(1);
    EXPECT_EQ(setup->mapSizeTxt->text(), "Small");
}

TEST_F(CustomSetup, RunnerTextShowsWholeValuesOnly) {
    Open();
    setup->runnerCountSlider->SetValue(7);
    EXPECT_EQ(setup->runnterCountTxt->text(), "7");
    setup->runnerCountSlider->SetWholeNumbers(false);
    // 3.5 has no whole value to show, so the 7 from the earlier move stays.
    setup->runnerCountSlider->SetValue(3.5f);
    EXPECT_EQ(setup->runnterCountTxt->text(), "7");
}

TEST_F(CustomSetup, SelectionHighlightsOnlyTheChosenButton) {
    Open();
    Tap("CustomGameSelection", "NeighborButton");
    EXPECT_EQ(setup->playerType, PlayerType::Neighbor);
    EXPECT_EQ(Lit(setup->playerTypeButton), (std::vector<bool>{false, true}));
    Tap("CustomGameSelection", "Difficulty4");
    EXPECT_EQ(setup->difficulty, 4);
    // Difficulties count from 1 and the buttons from 0, so difficulty 4 lights the entry at index
    // 3.
    EXPECT_EQ(Lit(setup->difficultyButton), (std::vector<bool>{false, false, false, true}));
}

struct Start {
    int side;  ///< 1 runner, 2 Neighbor
    int runners;
    int mapSize;
    // The runners expected in all, the player included when on that side: a runner with 3 computer
    // runners makes 4, a Neighbor with 6 makes 6.
    int playerCount;
    // Cells along one side for the chosen map size; the cases cover 1 to 10, 3 to 14 and 5 to 21.
    float cells;
};

class CustomStart : public CustomSetup, public ::testing::WithParamInterface<Start> {};

TEST_P(CustomStart, HandsTheChoicesToTheArenaManager) {
    Open();
    const Start c = GetParam();
    setup->SelectPlayerType(c.side);
    setup->SelectDifficulty(3);
    setup->runnerCountSlider->SetValue(static_cast<float>(c.runners));
    setup->mapSizeSlider->SetValue(static_cast<float>(c.mapSize));
    Tap("CustomGameSelection", "StartButton");
    // Long enough for the fade to end and the arena to be set up, after which the manager's
    // reference can be read.
    Seconds(1.5f);
    GridManager* grid = GameManager::Instance().gManager.get();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GameManager::Instance().gameType, GameType::Custom);
    EXPECT_EQ(grid->playerType, c.side == 1 ? PlayerType::Runner : PlayerType::Neighbor);
    EXPECT_EQ(grid->PlayerCount, c.playerCount);
    EXPECT_EQ(grid->gridSize.x, c.cells);
    EXPECT_TRUE(Shown(&Panel("GamePlay")));
    EXPECT_FALSE(Shown(&Panel("CustomGameSelection")));
}

INSTANTIATE_TEST_SUITE_P(Choices, CustomStart,
                         ::testing::Values(Start{2, 1, 1, 1, 10}, Start{1, 1, 1, 2, 10}, Start{1, 3, 3, 4, 14},
                                           Start{2, 6, 5, 6, 21}));

TEST_F(CustomSetup, ASecondStartTapWhileTheSwitchFadesIsIgnored) {
    Open();
    setup->PlayCustomGame();
    // Two frames put the second call in the middle of the fade.
    Frames(2);
    setup->PlayCustomGame();
    Seconds(1.5f);
    GridManager* grid = GameManager::Instance().gManager.get();
    ASSERT_NE(grid, nullptr);
    int neighbors = 0;
    // Each comparison adds 0 or 1. A second start that went through would bring in a second
    // Neighbor, so a count of 1 shows that the match was set up once.
    for (const auto& c : grid->spawned) neighbors += c.role == "aiNeighbor" || c.role == "playerNeighbor";
    EXPECT_EQ(neighbors, 1);
}

}  // namespace
