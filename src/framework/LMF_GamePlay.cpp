// LMF_GamePlay: activation, the start countdown, the endings and the reward. The controls are in
// LMF_GamePlayControls.cpp, the template reading in LMF_GamePlayConfig.cpp.
#include "framework/LMF_GamePlay.h"

#include <algorithm>
#include <string>

#include "framework/LMFSettings.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/characters/PlayerControls.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/UiPointer.h"
#include "platform/ui/WidgetRefs.h"
#include "shared/SharedUtils.h"

using TovaniInteractive::Shared::PlacementNames;
using TovaniInteractive::Shared::SharedUtils;

using engine::SetActive;
using engine::SetFill;
using engine::SetText;

namespace {

// The arena manager is looked up on each call because replay and leave re-create it; with none
// present nothing happens.
void SetGameStart(bool running) {
    if (GridManager* grid = GameManager::Instance().gManager.get()) grid->GameStart = running;
}

}  // namespace

void LMF_GamePlay::Awake() {
    BindUi();
    BindControls();
    // The tap to play and the dialogue buttons are pressed through the pointer, headless too.
    world().Service<engine::UiPointer>();
}

void LMF_GamePlay::OnEnable() {
    InitializeAds();
    GameManager& game = GameManager::Instance();
    // Must come before InitializeGame, which raises the event during its call; a handler added
    // later would miss it and the match would not be reset.
    game.OnGameInitialized.Add(this, &LMF_GamePlay::InitializeController);
    game.InitializeGame();  // runs InitializeController before it returns
    game.InitializeGC();
    if (adGate.HideBanner) adGate.HideBanner();
    PlayGamePlayMusic();
}

void LMF_GamePlay::OnDisable() {
    StopListening();
    // Drops a pending request, so a video that was asked for in this match cannot revive a later
    // one.
    reviveRequested_ = false;
}

void LMF_GamePlay::ListenForRewardedVideo() {
    // Equal pointers, both null included, need no work. Otherwise the old event is left before the
    // new one is joined, so one finished video is not handled twice.
    if (listeningTo_ == adGate.RewardedVideoCompleted) return;
    StopListening();
    listeningTo_ = adGate.RewardedVideoCompleted;
    if (listeningTo_) listeningTo_->Add(this, &LMF_GamePlay::RewardedVideoCompleted);
}

void LMF_GamePlay::StopListening() {
    if (listeningTo_) listeningTo_->Remove(this, &LMF_GamePlay::RewardedVideoCompleted);
    // Forgetting the event makes a second call do nothing and lets ListenForRewardedVideo
    // subscribe afresh.
    listeningTo_ = nullptr;
}

void LMF_GamePlay::InitializeAds() {
    PausePlacement = LMFSettings::GetPlacementByName(PlacementNames::PauseScreen);
    MainMenuPlacement = LMFSettings::GetPlacementByName(PlacementNames::MainMenu);
}

// Runs once per activation: it removes itself first, since OnEnable adds it again. The order
// matters, because InitializeVariables sets the currentSublevel shown by InitializeUI and the
// currentPlayer used by ActivatePlayer, which in turn sets the object that SpawnPlayer moves.
void LMF_GamePlay::InitializeController() {
    GameManager::Instance().OnGameInitialized.Remove(this, &LMF_GamePlay::InitializeController);
    InitializeVariables();
    InitializeUI();
    ActivatePlayer();
    SpawnPlayer();
}

void LMF_GamePlay::InitializeVariables() {
    GameManager& game = GameManager::Instance();
    game.Score = 0;
    UpdateScore();
    startCounter = 3;
    rewardAmount = 0;
    GameEnded = false;
    revived_ = false;
    reviveRequested_ = false;
    paid_ = 0;
    // Without a save, both fields keep their earlier values, 0 on a fresh screen.
    if (const SaveData* save = SaveData::Instance()) {
        currentSublevel = save->Sublevel;
        currentLevel = save->Level;
    }
    currentPlayer = game.CurrentPlayer;
}

void LMF_GamePlay::InitializeUI() {
    for (auto* hidden :
         {&PauseDialogue, &ExitDialogue, &GameLooseDialogue, &GameWinDialogue, &ReviveButton, &RewardPanel})
        SetActive(*hidden, false);
    if (EnableSublevelSystem) {
        UpdateSubLevelUI();
        SetActive(SubLevelPanel, true);
        SetActive(GameWinMenuButton, true);
        SetActive(GameWinNextButton, true);
    } else {
        SetActive(SubLevelPanel, false);
        SetActive(GameWinNextButton, false);
        SetActive(GameWinMenuButton, true);
    }
    if (EnableStartCounter) {
        SetActive(StartCounterObject, true);
        StartCoroutine(StartCounter());
    } else {
        SetActive(StartCounterObject, false);
    }
    SetActive(ScorePanel, EnableScoring);
}

void LMF_GamePlay::ActivatePlayer() {
    if (Players.empty()) {
        SharedUtils::ShowError_LMF("No Players have been assigned in the inspector !");
        return;
    }
    if (DeactivateOnStart)
        for (const PlayerAttributes& p : Players) SetActive(p.PlayerObject, false);
    // With 3 players the valid indices are 0 to 2. For any other index the reference is cleared,
    // so SpawnPlayer finds no object and does not move the player of an earlier match.
    if (currentPlayer < 0 || currentPlayer >= static_cast<int>(Players.size())) {
        SharedUtils::ShowError_LMF("No player object for the selected character " + std::to_string(currentPlayer) +
                                   " !");
        currentPlayerObj = nullptr;
        return;
    }
    currentPlayerObj = Players[currentPlayer].PlayerObject;
    SetActive(currentPlayerObj, true);
}

void LMF_GamePlay::SpawnPlayer() {
    if (!RandomSpawn) return;
    engine::GameObject* player = currentPlayerObj.get();
    if (!player || SpawnPoints.empty()) return;
    const engine::GameObject* point = SpawnPoints[engine::Random::Range(0, static_cast<int>(SpawnPoints.size()))].get();
    // An empty spawn point leaves the player where it stands.
    if (!point) return;
    player->SetPosition(point->position());
    player->SetRotation(point->rotation());
}

void LMF_GamePlay::UpdateSubLevelUI() {
    const SaveData* save = SaveData::Instance();
    if (!save) return;
    SetText(SubCurrentLevel, std::to_string(save->Level));
    SetText(SubNextLevel, std::to_string(save->Level + 1));
    // A win of the last sub-level has already moved the texts on to the new level, whose bar
    // starts empty (a full bar under the new numbers read as that level done).
    const int done = currentSublevel < SubLevelsPerLevel() ? currentSublevel : 0;
    // With 3 sub-levels, currentSublevel 2 fills two thirds, and 3, reached by winning the last
    // one, counts as 0. The divisor is at least 1.
    SetFill(SubLevelProgress, static_cast<float>(done) / static_cast<float>(SubLevelsPerLevel()));
}

void LMF_GamePlay::UpdateScore() { SetText(ScoreText, std::to_string(GameManager::Instance().Score)); }

engine::Routine LMF_GamePlay::StartCounter() {
    SetGameStart(false);
    SetTimeScale(LMFSettings::GetPauseTimeScale());
    SetActive(tapToPlay, true);
    startCounter = 3;
    SetText(StartCounterText, "3");
    for (;;) {
        co_await engine::WaitForSeconds{1};
        // The test uses the value before the step, so "GO" stays up for a full second: 3 becomes
        // 2, 2 becomes 1, 1 becomes "GO", and the fourth wait, with old at 0, starts the match.
        const int old = startCounter;
        startCounter = old - 1;
        if (old == 0) {
            SetActive(StartCounterObject, false);
            GameManager::Instance().StartCounterComplete();
            SetTimeScale(LMFSettings::GetDefaultTimeScale());
            // Set last, when the default time scale is back, so the match does not start at the
            // pause scale.
            SetGameStart(true);
            co_return;
        }
        SetText(StartCounterText, startCounter == 0 ? std::string("GO") : std::to_string(startCounter));
        PlaySingleSFX(SoundType::CountDown);  // a tick for 2, 1 and "GO"
    }
}

void LMF_GamePlay::ContinueGame() {
    SetTimeScale(LMFSettings::GetDefaultTimeScale());
    SetActive(tapToPlay, false);
    // The tap starts the clock on the "3" already shown: its tick.
    if (StartCounterObject && StartCounterObject->activeInHierarchy()) PlaySingleSFX(SoundType::CountDown);
}

void LMF_GamePlay::GameWin() {
    // The flag is set at once and not after the delay, so a loss that comes while the win dialogue
    // is still pending changes nothing.
    if (GameEnded) return;
    GameEnded = true;
    SetGameStart(false);
    if (EnableSublevelSystem) {
        if (SaveData* save = SaveData::Instance()) {
            // With 3 sub-levels, wins from 0 and 1 store 1 and 2; a win from 2 stores sub-level 0
            // and the next level. currentSublevel itself then stays at 3, which UpdateSubLevelUI
            // shows as an empty bar.
            currentSublevel += 1;
            if (currentSublevel < SubLevelsPerLevel()) {
                save->Sublevel = currentSublevel;
            } else {
                save->Sublevel = 0;
                save->Level += 1;
            }
            LMF_SaveSystem::SaveProgress();
        }
        // Comes after the save has changed, because the level texts are read from it.
        UpdateSubLevelUI();
    }
    PauseMusicLoop();
    PlaySingleSFX(SoundType::LevelComplete);
    StartCoroutine(GameWinLogic());
}

engine::Routine LMF_GamePlay::GameWinLogic() {
    co_await engine::WaitForSeconds{GameWinDelay};
    SetActive(GameWinDialogue, true);
    ShowArcadeOnly(GameWinDialogue.get(), 2);
    if (EnableRewardSystem) CalculateRewards(false);
    // Set only after the wait, which counts game seconds; set earlier, the pause scale would
    // stretch the delay.
    SetTimeScale(LMFSettings::GetPauseTimeScale());
}

void LMF_GamePlay::GameLoose() {
    if (GameEnded) return;
    GameEnded = true;
    SetGameStart(false);
    looseLogic_ = StartCoroutine(GameLooseLogic());
    // A countdown of no seconds offers nothing (counting down from it would never end). A match
    // is revived once, and only a runner of the player's can be brought back.
    const auto videoReady = [this] { return adGate.IsRewardVideoAvailable && adGate.IsRewardVideoAvailable(); };
    // The ad gate is asked last, only when all the other conditions hold; a gate without that
    // function counts as no video.
    if (EnableReviveSystem && ReviveCountdown > 0 && !revived_ && GameManager::Instance().CanRevivePlayer() &&
        videoReady()) {
        SetActive(ReviveButton, true);
        reviveCountdown_ = StartCoroutine(StartReviveCountdown());
    } else {
        SetActive(ReviveButton, false);
    }
    PauseMusicLoop();
    PlaySingleSFX(SoundType::LevelFailed);
}

engine::Routine LMF_GamePlay::GameLooseLogic() {
    co_await engine::WaitForSeconds{GameLooseDelay};
    SetActive(GameLooseDialogue, true);
    SetActive(replayButton, GameManager::Instance().gameType == GameType::Arcade);
    if (EnableRewardSystem) CalculateRewards(false);
    // The revive countdown started by GameLoose runs alongside and slows down from here too: with
    // a delay of 2 and a countdown of 5, about 3 is left at this point.
    SetTimeScale(LMFSettings::GetPauseTimeScale());
}

engine::Routine LMF_GamePlay::StartReviveCountdown() {
    // The routine is public and can run without the check in GameLoose; this keeps a zero out of
    // the divisions below.
    if (ReviveCountdown <= 0) {
        SetActive(ReviveButton, false);
        co_return;
    }
    reviveCounter = ReviveCountdown;
    SetFill(ReviveFill, 1);
    for (;;) {
        co_await engine::WaitForSeconds{1};
        reviveCounter -= 1;
        SetFill(ReviveFill, static_cast<float>(reviveCounter) / static_cast<float>(ReviveCountdown));
        // Ends at -1 and not at 0, so the offer stays for one more second with an empty fill: a
        // countdown of 5 takes six waits.
        if (reviveCounter <= -1) {
            SetActive(ReviveButton, false);
            co_return;
        }
    }
}

void LMF_GamePlay::CalculateRewards(bool /*win: wins and losses pay alike*/) {
    int earned = 0;
    switch (GameReward.MultiplierCondition) {
        // currentLevel was read at activation, so a win that has just raised the saved level still
        // pays for the level played: level 4 with a BaseAmount of 50 earns 200.
        case RewardMultipliers::Level: earned = currentLevel * GameReward.BaseAmount; break;
        case RewardMultipliers::Score: {
            const PlayerControls* player = world().FindObjectOfType<PlayerControls>(true);
            const int s = player ? player->ScoreFactor() : 0;
            const GridManager* grid = GameManager::Instance().gManager.get();
            // A ScoreFactor of 7 earns 70 when playerType is Neighbor and 7 otherwise, also when
            // there is no arena manager.
            earned = grid && grid->playerType == PlayerType::Neighbor ? s * 10 : s;
            break;
        }
        default: break;  // no other rule pays
    }
    // A revived match ends twice: its loss paid already, so its final outcome pays only what
    // the match earned beyond that.
    rewardAmount = std::max(0, earned - paid_);
    // If the loss earned 30, it pays 30. A revived ending that has earned 80 then pays 50 and
    // brings paid_ to 80; one that has earned 20 pays 0, never a negative amount.
    paid_ += rewardAmount;
    SharedUtils::ShowMessage_LMF("Reward: " + std::to_string(rewardAmount) + " paid, " + std::to_string(earned) +
                                 " earned by the match");
    // Both totals grow by the amount paid now, not by all the match earned, so a revived match is
    // not added twice. Without a save the reward is still shown and counted in paid_.
    if (SaveData* save = SaveData::Instance()) {
        save->HighScore += rewardAmount;
        save->Coins += rewardAmount;
        LMF_SaveSystem::SaveProgress();
    }
    SetText(RewardText, std::to_string(rewardAmount));
    SetActive(RewardPanel, true);
}

// rewardAmount and paid_ stay as they are, and a later CalculateRewards writes over this text.
void LMF_GamePlay::OverrideRewardsValue(int rewardVal) { SetText(RewardText, std::to_string(rewardVal)); }

// The scale belongs to the world's clock, so it changes the pace of other waits in game seconds as
// well.
void LMF_GamePlay::SetTimeScale(float scale) { world().time().timeScale = scale; }

void LMF_GamePlay::ShowArcadeOnly(engine::GameObject* dialogue, int child) {
    engine::GameObject* window = dialogue ? dialogue->GetChild(0) : nullptr;
    engine::GameObject* part = window ? window->GetChild(static_cast<std::size_t>(child)) : nullptr;
    if (!part) return;
    // Game types other than Arcade and Custom leave the part as it was.
    const GameType type = GameManager::Instance().gameType;
    if (type == GameType::Arcade) part->SetActive(true);
    else if (type == GameType::Custom) part->SetActive(false);
}
