#pragma once

#include "framework/FrameworkEnums.h"
#include "game/GameType.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

class GridManager;
class LMF_GamePlay;

/// The game-wide state: what several screens share, the current arena manager and flow
/// controller, and the start-up handshake of every framework screen.
///
/// Not a scene object: created on the first Instance() call and kept for the process. Main
/// thread only; the events run synchronously inside the call that raises them.
///
/// Start-up handshake: a screen subscribes its handler to OnGameInitialized, then calls
/// InitializeGame; the handler removes itself when it runs, so each subscription fires once.
class GameManager {
public:
    /// The game-wide object. The first call creates it together with a root scene object
    /// "FadeSystem" carrying the process-wide fader, in engine::World::Active(); without an
    /// active world (which only a misconfigured start has) the fader is skipped and logged.
    static GameManager& Instance();

    /// Raised by InitializeGame once the save record is ready.
    engine::Event OnGameInitialized;
    /// Raised by StartCounterComplete when a match's start countdown has run out.
    engine::Event OnStartCounterCompleted;

    int CurrentLevel = 1;     ///< Game-wide level; arcade progression reads the save record instead.
    int CurrentPlayer = 0;    ///< Index of the selected character in the selection list.
    int Score = 0;            ///< Floor tiles still to unlock in the current match.
    bool FirstLaunch = true;  ///< True until the main menu has passed its first ad opportunity.
    GameType gameType = GameType::None;
    /// Scene the loading screen loads next.
    Scenes NextSceneToLoad = Scenes::SplashScreen;
    /// The arena manager of the current arena; none until one registers (InitGridManager).
    engine::Ref<GridManager> gManager;
    /// The gameplay flow controller of the current scene; none until InitializeGC.
    engine::Ref<LMF_GamePlay> GC;

    /// Points gManager at the arena manager present in the active world (none if there is
    /// none). Every arena manager calls it when it is created.
    void InitGridManager();
    /// Points GC at the flow controller present in the active world.
    void InitializeGC();
    /// Creates and loads the save record on the first call only (SaveData::Instance,
    /// LMF_SaveSystem::LoadProgress), then raises OnGameInitialized if anyone subscribed.
    void InitializeGame();
    /// True when a live sound controller (LMF_SFXController::Instance) exists; callers play
    /// nothing while it is false.
    bool IsSFXControllerAvailable() const;
    /// Raises OnStartCounterCompleted when it has subscribers.
    void StartCounterComplete();
    /// Score += scoreValue (negative counts down), then refreshes the flow controller's score text.
    void UpdateScore(int scoreValue);
    /// Forwarded to the flow controller; no effect while GC is none.
    void GameWin();
    void GameLoose();
    /// Shows `rewardAmount` as the reward text through the flow controller.
    void UpdateRewards(int rewardAmount);
    /// Whether the current arena's loss can be undone by a revive: the player plays a runner.
    bool CanRevivePlayer() const;
    /// Brings the player's runner back into the current arena's match (RunnerRevival); false
    /// when there is nothing to revive.
    bool RevivePlayer();

    /// Test only: drops the game-wide object and the live save record, so the next Instance()
    /// and InitializeGame start as at process start. Never called by the game.
    static void ResetForTests();

private:
    GameManager();
};
