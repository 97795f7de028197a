#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/AdPlacements.h"
#include "framework/ButtonBindings.h"
#include "framework/FrameworkEnums.h"
#include "framework/GamePlayAdGate.h"
#include "framework/PlayerAttributes.h"
#include "framework/RewardData.h"
#include "framework/UiBindings.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/json/JsonFields.h"
#include "platform/resources/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shared/SharedEnums.h"

/// The gameplay screen's flow controller: the frame around every match.
///
/// Each time the screen becomes active it resets the match, lays out the screen and starts the
/// tap-to-play countdown, whose end sets GameStart of the arena manager. GameManager forwards
/// score changes, wins, losses and reward texts here; the first win or loss of a match ends it
/// (advancing the arcade progression on a win), and after a delay the end dialogue shows, the
/// reward is paid into the save and, after a loss, a revive is offered while a rewarded video is
/// available. The screen's controls pause, resume, replay and leave.
///
/// Time: the countdown and the end sequences wait in game seconds, so they crawl at the pause
/// time scale (one game second is 100 real seconds at 0.01) until the tap to play sets the
/// default scale; the replay delay waits in real seconds. Paused is the pause time scale, not a
/// stop: the match creeps on while the pause dialogue is open.
///
/// Template form (component "LMF_GamePlay"): the settings below under their own names, plus
///   "ui":       {"ScoreText": "ScorePanel/Text", ...}  UI fields as paths below the screen,
///   "Players":  ["Players/RunnerA", ...]               paths of the player objects,
///   "SpawnPoints": [...]                               paths of the spawn points,
///   "controls": [{"button": "PauseButton", "action": "PauseGame"}, ...]
///               actions: ContinueGame, PauseGame, ResumeGame, LoadMainMenu, ReloadGame, Revive,
///               and "Show:<path>" / "Hide:<path>" for plain dialogue wiring,
///   "gridManager": "Game/GridManager"                  template of the arena manager.
/// Paths are resolved when the screen is created; a path that names nothing is logged and
/// leaves its field empty, and the screen works on without it.
class LMF_GamePlay : public engine::Component {
public:
    // Settings, authored on the screen and only read by the code.
    bool DeactivateOnStart = false;         ///< Deactivate all Players before activating the current one.
    std::vector<PlayerAttributes> Players;  ///< Player objects on the screen; CurrentPlayer indexes them.
    bool RandomSpawn = false;               ///< Move the current player object to a random spawn point.
    std::vector<engine::Ref<engine::GameObject>> SpawnPoints;
    bool EnableStartCounter = false;    ///< Run the countdown (it is what sets GameStart).
    bool EnableScoring = false;         ///< Show the score panel.
    bool EnableSublevelSystem = false;  ///< Count sub-levels and advance levels on wins.
    int TotalSubLevels = 3;             ///< Sub-levels per level. [Limit: >= 1; smaller reads as 1]
    bool EnableRewardSystem = false;    ///< Pay and show a reward at the end of a match.
    RewardData GameReward;
    float GameWinDelay = 0;           ///< Game seconds from a win to the win dialogue.
    float GameLooseDelay = 0;         ///< Game seconds from a loss to the loss dialogue.
    bool EnableReviveSystem = false;  ///< Offer the revive button after a loss.
    int ReviveCountdown = 0;          ///< Game seconds the revive offer counts down. [<= 0: no offer]
    TovaniInteractive::Shared::PlacementNames RevivePlacement = TovaniInteractive::Shared::PlacementNames::MainMenu;

    // UI of the screen.
    engine::Ref<engine::GameObject> ScorePanel;
    engine::Ref<engine::Text> ScoreText;
    engine::Ref<engine::GameObject> SubLevelPanel;
    engine::Ref<engine::Text> SubCurrentLevel;
    engine::Ref<engine::Text> SubNextLevel;
    engine::Ref<engine::Image> SubLevelProgress;  ///< Fill amount = sub-level / sub-levels per level.
    engine::Ref<engine::GameObject> StartCounterObject;
    engine::Ref<engine::Text> StartCounterText;
    engine::Ref<engine::GameObject> PauseDialogue;  ///< Child 3 of its child 0 shows in arcade matches only.
    engine::Ref<engine::GameObject> ExitDialogue;   ///< Only hidden by the code.
    engine::Ref<engine::GameObject> RewardPanel;
    engine::Ref<engine::Text> RewardText;
    engine::Ref<engine::GameObject> GameWinDialogue;  ///< Child 2 of its child 0 shows in arcade matches only.
    engine::Ref<engine::GameObject> GameWinMenuButton;
    engine::Ref<engine::GameObject> GameWinNextButton;
    engine::Ref<engine::GameObject> GameLooseDialogue;
    engine::Ref<engine::GameObject> ReviveButton;
    engine::Ref<engine::Image> ReviveFill;

    // Match state.
    engine::Ref<engine::GameObject> currentPlayerObj;
    int currentPlayer = 0;
    int currentLevel = 0;  ///< Level of the save at activation (the level-based reward uses it).
    int startCounter = 3;
    int currentSublevel = 0;  ///< Sub-level of the save at activation, advanced on a win.
    int reviveCounter = 0;
    int rewardAmount = 0;
    bool GameEnded = false;  ///< The match has ended; a later win or loss is ignored.
    std::optional<AdPlacements> PausePlacement;
    std::optional<AdPlacements> MainMenuPlacement;

    engine::Ref<engine::GameObject> tapToPlay;      ///< Tap-to-play overlay; its button calls ContinueGame.
    engine::Ref<engine::GameObject> replayButton;   ///< Replay control of the loss dialogue (arcade only).
    const engine::Template* gridManager = nullptr;  ///< Arena manager template, re-created on replay and leave.

    /// The ad gate the screen asks (AdsManager; tests put their own answers in).
    GamePlayAdGate adGate = GamePlayAdGate::ThroughAdsManager();

    // Driven by GameManager.
    /// ScoreText = Score of GameManager.
    void UpdateScore();
    /// Ends the match as a win (the first ending of a match only).
    void GameWin();
    /// Ends the match as a loss (the first ending of a match only).
    void GameLoose();
    /// RewardText = `rewardVal`; nothing is paid.
    void OverrideRewardsValue(int rewardVal);
    bool IsRewardsEnabled() const { return EnableRewardSystem; }
    bool IsMultiplierEnabled() const { return GameReward.EnableRewardMultiplier; }

    // Controls of the screen.
    /// The tap to play: the countdown runs at the default time scale from now on.
    void ContinueGame();
    void PauseGame();
    void ResumeGame();
    /// Leaves for the main menu on a fresh arena manager.
    void LoadMainMenu();
    /// Replay: the screen restarts and an arcade match starts on a fresh arena manager.
    void ReloadGame();
    /// The revive button: asks the ad gate for a rewarded video at RevivePlacement. Only a
    /// video played to its end revives; one closed early or failing changes nothing, and the
    /// offer counts down on.
    void Revive();
    /// This match was revived (a match is revived at most once).
    bool Revived() const { return revived_; }

    // Timed routines (public so a test can run one alone).
    engine::Routine StartCounter();
    engine::Routine GameWinLogic();
    engine::Routine GameLooseLogic();
    engine::Routine StartReviveCountdown();

    /// Sub-levels per level as the progression counts them: TotalSubLevels, at least 1.
    int SubLevelsPerLevel() const { return TotalSubLevels < 1 ? 1 : TotalSubLevels; }

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Activation steps.
    void InitializeAds();
    void InitializeController();
    void InitializeVariables();
    void InitializeUI();
    void ActivatePlayer();
    void SpawnPlayer();
    void UpdateSubLevelUI();

    void CalculateRewards(bool win);
    /// A rewarded video played to its end: revives the match if the revive asked for it.
    void RewardedVideoCompleted();
    /// The revived match goes on: dialogue and offer gone, a new tap to play and countdown.
    void ContinueRevived();
    /// Subscribes to the gate's rewarded-video completions (once; again if the gate changed).
    void ListenForRewardedVideo();
    void StopListening();
    void ShowGamePlayAd();
    void DestroyGridManager();
    void CreateGridManager();
    engine::Routine Delay();

    // Screen switching where the scene has no panel switcher.
    bool ShowMainMenuPanel();
    void RestartGamePlayPanel();

    // Sounds and music, played only while the audio controller is available.
    void ButtonPressedSFX();
    void PlayGamePlayMusic();
    void PauseMusicLoop();
    void ResumeMusicLoop();
    void PlaySingleSFX(SoundType sound);

    void SetTimeScale(float scale);
    void ShowArcadeOnly(engine::GameObject* dialogue, int child);
    void BindUi();
    void BindControls();
    engine::GameObject* FindPath(const std::string& path) const;

    bool revived_ = false;          ///< this match's one revive was used
    bool reviveRequested_ = false;  ///< the revive button asked for the video now showing
    int paid_ = 0;                  ///< coins this match has paid so far (a revived match ends twice)
    engine::RoutineId looseLogic_ = 0;
    engine::RoutineId reviveCountdown_ = 0;
    engine::Event* listeningTo_ = nullptr;  ///< the completions this screen is subscribed to

    UiBindings ui_;
    std::vector<std::string> playerPaths_;
    std::vector<std::string> spawnPointPaths_;
    ButtonBindings controls_;
};
