/*
 * Holds the game-wide object and relays calls to the current flow controller and arena manager.
 * InitGridManager and InitializeGC look these two up in the active world, so they must run once
 * the objects exist; until then the relays reach nobody and the revive calls answer false.
 */
#include "game/GameManager.h"

#include <memory>

#include "framework/FadeSystem.h"
#include "framework/LMF_GamePlay.h"
#include "framework/LMF_SFXController.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "game/GridManager.h"
#include "game/characters/RunnerRevival.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/World.h"

namespace {
using Live = engine::ProcessWide<GameManager, std::unique_ptr<GameManager>>;
}  // namespace

// Runs inside the first Instance() call, so the active world must be set before that: a fader
// skipped here is not created by later calls.
GameManager::GameManager() {
    engine::World* world = engine::World::Active();
    if (!world) {
        engine::Log::Error("GameManager: no active world, so the fader could not be created");
        return;
    }
    world->CreateObject("FadeSystem").AddComponent<FadeSystem>();
}

GameManager& GameManager::Instance() {
    // The private constructor is out of reach for make_unique, hence the plain new.
    if (!Live::Get()) Live::Held().reset(new GameManager());
    return *Live::Get();
}

void GameManager::ResetForTests() {
    // References obtained earlier from Instance() dangle after this.
    Live::Held().reset();
    SaveData::ClearInstance();
}

void GameManager::InitGridManager() {
    // Cleared first, so without an active world no reference to an earlier arena remains.
    gManager = nullptr;
    if (engine::World* world = engine::World::Active()) gManager = world->FindObjectOfType<GridManager>();
}

void GameManager::InitializeGC() {
    GC = nullptr;
    if (engine::World* world = engine::World::Active()) GC = world->FindObjectOfType<LMF_GamePlay>();
}

void GameManager::InitializeGame() {
    // The existing record is the guard: later screens skip the load, so progress held in memory is
    // not overwritten from the save.
    if (!SaveData::Instance()) {
        SaveData::CreateInstance();
        LMF_SaveSystem::LoadProgress();
    }
    if (OnGameInitialized.HasSubscribers()) OnGameInitialized.Invoke();
}

bool GameManager::IsSFXControllerAvailable() const { return LMF_SFXController::Instance() != nullptr; }

void GameManager::StartCounterComplete() {
    if (OnStartCounterCompleted.HasSubscribers()) OnStartCounterCompleted.Invoke();
}

void GameManager::UpdateScore(int scoreValue) {
    // The score changes even without a flow controller; only the text refresh is skipped. From 12,
    // a scoreValue of -1 leaves 11.
    Score += scoreValue;
    if (LMF_GamePlay* gc = GC.get()) gc->UpdateScore();
}

void GameManager::GameWin() {
    if (LMF_GamePlay* gc = GC.get()) gc->GameWin();
}

void GameManager::GameLoose() {
    if (LMF_GamePlay* gc = GC.get()) gc->GameLoose();
}

void GameManager::UpdateRewards(int rewardAmount) {
    if (LMF_GamePlay* gc = GC.get()) gc->OverrideRewardsValue(rewardAmount);
}

bool GameManager::CanRevivePlayer() const {
    const GridManager* grid = gManager.get();
    return grid && RunnerRevival::CanRevive(*grid);
}

bool GameManager::RevivePlayer() {
    GridManager* grid = gManager.get();
    return grid && RunnerRevival::Revive(*grid);
}
