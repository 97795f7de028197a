/*
 * Creates tiles and safe zones from their templates in a test arena, drives their components
 * directly and reads the results from the renderer, the obstacle, the child object and the shared
 * GameManager score. Tiles must count down once and keep the unlocked look; zones must switch
 * between free and taken by two routes. Some tests run no frame first, because the setters have to
 * work before a piece has had its first one.
 */
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "game/pieces/Safezone.h"
#include "game/pieces/TileBehavior.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/render_model/Renderer.h"
#include "platform/resources/Resources.h"
#include "support/ArenaFixture.h"

namespace {

class TileAndSafezone : public testsupport::ArenaFixture {
protected:
    engine::GameObject& Piece(const char* path) { return world().Instantiate(*engine::Resources::LoadTemplate(path)); }
};

TEST_F(TileAndSafezone, FirstUnlockCountsDownOnceAndChangesTheLook) {
    GameManager::Instance().Score = 40;
    auto& tile = Piece("Pieces/Tile");
    auto* behavior = tile.GetComponent<TileBehavior>();
    // Taken by value before the unlock, so there is still a locked look to compare with once the
    // renderer's material has changed.
    const engine::Material locked = tile.GetComponent<engine::Renderer>()->material;
    Frames(1);
    behavior->SetIsUnlocked(true);
    EXPECT_TRUE(behavior->IsUnlocked());
    EXPECT_EQ(GameManager::Instance().Score, 39);
    EXPECT_EQ(tile.GetComponent<engine::Renderer>()->material, behavior->mat);
    EXPECT_NE(behavior->mat, locked);

    // A repeated true, a lock and a second unlock all leave the score at the 39 reached above, so
    // the countdown follows the tile's first unlock and not each change from false to true.
    behavior->SetIsUnlocked(true);
    behavior->SetIsUnlocked(false);
    EXPECT_FALSE(behavior->IsUnlocked());
    behavior->SetIsUnlocked(true);
    EXPECT_EQ(GameManager::Instance().Score, 39) << "a tile counts once";
    EXPECT_EQ(tile.GetComponent<engine::Renderer>()->material, behavior->mat) << "the look stays unlocked";
}

TEST_F(TileAndSafezone, UnlockBeforeTheFirstFrameStillChangesTheLook) {
    auto& tile = Piece("Pieces/Tile");
    tile.GetComponent<TileBehavior>()->SetIsUnlocked(true);
    EXPECT_EQ(tile.GetComponent<engine::Renderer>()->material, tile.GetComponent<TileBehavior>()->mat);
}

TEST_F(TileAndSafezone, WritingFalseToALockedTileCountsNothing) {
    GameManager::Instance().Score = 5;
    auto& tile = Piece("Pieces/Tile");
    tile.GetComponent<TileBehavior>()->SetIsUnlocked(false);
    EXPECT_EQ(GameManager::Instance().Score, 5);
}

TEST_F(TileAndSafezone, TakingAndFreeingAZoneTogglesItsObstacleAndBlocker) {
    auto& zone = Piece("Pieces/Safezone");
    Frames(1);
    auto* sz = zone.GetComponent<Safezone>();
    auto* obstacle = zone.GetComponent<engine::NavMeshObstacle>();
    engine::GameObject* blocker = zone.GetChild(0);
    EXPECT_TRUE(sz->IsFree());
    EXPECT_FALSE(obstacle->enabled());
    EXPECT_FALSE(blocker->activeSelf());

    // This route moves the flag, the obstacle and the blocker child together, whereas
    // IsFreeFalseOnly() leaves the blocker inactive.
    sz->SetIsFree(false);
    EXPECT_FALSE(sz->IsFree());
    EXPECT_TRUE(obstacle->enabled());
    EXPECT_TRUE(blocker->activeSelf());

    sz->SetIsFree(true);
    EXPECT_TRUE(sz->IsFree());
    EXPECT_FALSE(obstacle->enabled());
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(TileAndSafezone, ThePlayerTakesAZoneWithoutShowingTheBlocker) {
    auto& zone = Piece("Pieces/Safezone");
    auto* sz = zone.GetComponent<Safezone>();
    sz->IsFreeFalseOnly();  // before the zone's first frame, too
    EXPECT_FALSE(sz->IsFree());
    EXPECT_TRUE(zone.GetComponent<engine::NavMeshObstacle>()->enabled());
    EXPECT_FALSE(zone.GetChild(0)->activeSelf());
    sz->SetIsFree(true);
    EXPECT_FALSE(zone.GetComponent<engine::NavMeshObstacle>()->enabled());
    EXPECT_FALSE(zone.GetChild(0)->activeSelf());
}

}  // namespace

namespace {

class SafezoneLook : public testsupport::ArenaFixture {};

// Free zones keep their own look; taken ones, by a computer runner or by the player, wear the
// taken material, and freeing a zone gives its look back.
TEST_F(SafezoneLook, ATakenZoneLooksTakenUntilFreed) {
    auto& zone = world().Instantiate(*engine::Resources::LoadTemplate("Pieces/Safezone"));
    auto* sz = zone.GetComponent<Safezone>();
    auto* look = zone.GetComponent<engine::Renderer>();
    const engine::Material free = look->material;
    // If both materials were equal, the comparisons in the loop would pass even when the look
    // never changed, so the test stops here.
    ASSERT_NE(sz->takenMaterial, free) << "the template gives a taken look of its own";
    // Both routes run on the same zone, so the second pass also starts from a look that was
    // already taken and given back once.
    for (bool byPlayer : {false, true}) {
        SCOPED_TRACE(byPlayer ? "the player" : "a computer runner");
        if (byPlayer) sz->IsFreeFalseOnly();
        else sz->SetIsFree(false);
        EXPECT_EQ(look->material, sz->takenMaterial);
        sz->SetIsFree(true);
        EXPECT_EQ(look->material, free);
    }
}

}  // namespace
