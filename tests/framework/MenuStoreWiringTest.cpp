// The main menu's store and characters buttons, and the way back, in the gameplay scene.
#include <gtest/gtest.h>

#include "framework/LMF_PlayerSelection.h"
#include "framework/LMF_StoreManager.h"
#include "framework/MenuFixture.h"
#include "framework/SaveData.h"

namespace {

class MenuStoreWiring : public testsupport::MenuFixture {};

TEST_F(MenuStoreWiring, TheStoreButtonOpensTheStoreWithoutStoppingTime) {
    OpenScene();
    // With the fade off, a panel switch is done within the few frames Tap runs; with it on, the
    // checks below would need FadeThrough first.
    SetFading(false);
    LMF_StoreManager* store = LMF_StoreManager::Instance();
    ASSERT_NE(store, nullptr);
    ASSERT_FALSE(Shown(store->StorePanel.get()));
    // Set before the tap, so the "64" below shows that opening the panel reads the live record.
    SaveData::Instance()->Coins = 64;
    Tap("MainMenu", "StoreButton");
    EXPECT_TRUE(Shown(store->StorePanel.get()));
    EXPECT_EQ(store->Coins->text(), "64");
    EXPECT_FLOAT_EQ(world().time().timeScale, 1.0f);
    Tap("Store", "StorePanel/Window/CloseButton");
    EXPECT_FALSE(Shown(store->StorePanel.get()));
}

TEST_F(MenuStoreWiring, TheCharactersPanelOpensFromTheMenuAndGoesBackToIt) {
    OpenScene();
    SetFading(false);
    Tap("MainMenu", "CharactersButton");
    engine::GameObject& panel = Panel("PlayerSelection");
    ASSERT_TRUE(Shown(&panel));
    // Panel also finds inactive roots, so this checks a hidden menu rather than a missing one.
    EXPECT_FALSE(Shown(&Panel("MainMenu")));
    const auto* selection = panel.GetComponent<LMF_PlayerSelection>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->PlayerName->text(), "Pip");
    Tap("PlayerSelection", "NextButton");
    EXPECT_EQ(selection->PlayerName->text(), "Dash");
    Tap("PlayerSelection", "BackButton");
    EXPECT_FALSE(Shown(&panel));
    EXPECT_TRUE(Shown(&Panel("MainMenu")));
    // Going back must leave no character active in the scene; an entry without an object passes.
    for (const auto& p : selection->Players) EXPECT_FALSE(p.PlayerObject && p.PlayerObject->activeInHierarchy());
}

}  // namespace
