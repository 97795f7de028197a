#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

/// The gameplay screen's flow controller: countdown, win and loss dialogues, rewards.
///
/// For now it carries what GameManager reaches: the tiles-left score text. GameManager forwards
/// wins, losses and reward texts here; those three are hook points whose behaviour arrives with
/// the flow controller itself, and until then a call has no effect.
class LMF_GamePlay : public engine::Component {
public:
    /// Label showing the tiles-left score. May be none (then nothing is shown).
    engine::Ref<engine::Text> ScoreText;

    /// Shows GameManager's Score in ScoreText.
    void UpdateScore();

    /// Hook: the player's side won this match. No effect yet.
    void GameWin();
    /// Hook: the player's side lost this match. No effect yet.
    void GameLoose();
    /// Hook: show `rewardAmount` as the reward text of the end dialogue. No effect yet.
    void OverrideRewardsValue(int rewardAmount);
};
