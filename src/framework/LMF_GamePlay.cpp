#include "framework/LMF_GamePlay.h"

#include <string>

#include "game/GameManager.h"

void LMF_GamePlay::UpdateScore() {
    if (engine::Text* text = ScoreText.get()) text->SetText(std::to_string(GameManager::Instance().Score));
}

// The flow controller's endings and reward display are built with the gameplay flow; these
// entry points exist so the characters and GameManager can already call them.
void LMF_GamePlay::GameWin() {}
void LMF_GamePlay::GameLoose() {}
void LMF_GamePlay::OverrideRewardsValue(int /*rewardAmount*/) {}
