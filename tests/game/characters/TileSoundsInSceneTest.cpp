/*
 * Checks which tile contacts start a sound, using the game's own scene and its packaged sound
 * controller. Setup starts a custom match and lets it run until the player and a computer runner
 * have spawned. The test then sends tile contacts straight to their handlers and compares how
 * often the tile sound has started and how many are still playing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/SoundFixture.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/characters/AIComponent.h"
#include "game/characters/PlayerControls.h"
#include "game/pieces/TileBehavior.h"
#include "platform/physics/Collider.h"

namespace {

constexpr const char* kTile = "Audio/SFX/CurrencyItemPurchase";

/// A custom match in the game's own scene, with its packaged sound controller, the player as a
/// runner, laid out and spawned.
class TileSoundsInScene : public testsupport::SoundScene {
protected:
    void SetUp() override {
        SoundScene::SetUp();
        GridManager* grid = GamePlayScene::Arena(world());
        ASSERT_NE(grid, nullptr);
        // Characters appear only some time after the match is requested, so a second has to pass
        // before they are looked up.
        grid->CustomGame(PlayerType::Runner, 0, 3, 0);
        Seconds(1.0f);
        player = world().FindObjectOfType<PlayerControls>();
        runner = world().FindObjectOfType<AIComponent>();
        ASSERT_NE(player, nullptr);
        ASSERT_NE(runner, nullptr);
        ASSERT_NE(player->aSource, nullptr) << "the player's template carries its audio source";
    }
    /// Locked floor tiles, each with the collider a character's trigger meets.
    std::vector<engine::Collider*> LockedTiles(std::size_t n) {
        // The result can hold fewer than n tiles if too few are locked or have a collider, so
        // callers check the size before indexing.
        std::vector<engine::Collider*> out;
        for (TileBehavior* t : world().FindObjectsOfType<TileBehavior>())
            if (!t->IsUnlocked() && out.size() < n)
                if (auto* c = t->gameObject().GetComponent<engine::Collider>()) out.push_back(c);
        return out;
    }
    PlayerControls* player = nullptr;
    AIComponent* runner = nullptr;
};

TEST_F(TileSoundsInScene, ThePlayersTilesOverlapTheirSoundComputerRunnersPlayNone) {
    const auto tiles = LockedTiles(3);
    ASSERT_EQ(tiles.size(), 3u);
    // Starts are compared with this count, so sounds from the setup do not matter.
    const int before = silent().StartsOf(kTile);
    engine::ComponentCalls::TriggerEnter(*runner, *tiles[0]);
    EXPECT_EQ(silent().StartsOf(kTile), before) << "computer runners play no tile sound";
    engine::ComponentCalls::TriggerEnter(*player, *tiles[1]);
    // A single frame keeps the first sound playing when the second starts, so two have to be
    // active together.
    Frames(1);
    engine::ComponentCalls::TriggerEnter(*player, *tiles[2]);
    EXPECT_EQ(silent().StartsOf(kTile), before + 2);
    EXPECT_EQ(ActiveOf(kTile), 2) << "tile sounds overlap";
    engine::ComponentCalls::TriggerEnter(*player, *tiles[2]);  // already unlocked
    EXPECT_EQ(silent().StartsOf(kTile), before + 2);
}

}  // namespace
