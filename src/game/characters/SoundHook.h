#pragma once

#include <string>

/// Where the characters play their one-shot clips. Every call asks GameManager whether the
/// sound controller exists first and plays nothing when it does not, so a match without sound
/// (headless, or before the controller starts) behaves exactly like one with it.
///
/// The clips are named by the characters' templates ("gameOverRunner": "GameOverRunner"...).
/// Until the audio layer is part of the game the call ends at the guard: this is the one place
/// the characters' sounds go through.
class SoundHook {
public:
    /// Plays `clip` once on the character's own audio source, when sounds are available.
    static void PlayOneShot(const std::string& clip);
    /// The effect played for a tile the player unlocks (the sound controller's
    /// "CurrencyItemPurchase"), when sounds are available.
    static void PlayTileSound();
};
