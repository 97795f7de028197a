#pragma once

#include <string>

namespace engine {
class AudioSource;
}

/// Where the characters play their sounds. Every call asks GameManager whether the sound
/// controller exists first and plays nothing when it does not, so a match without sound
/// (headless, or before the controller starts) behaves exactly like one with it.
class SoundHook {
public:
    /// Plays the clip at resource path `clip` ("Audio/Characters/GameOverRunner") once on the
    /// character's own audio source, when sounds are available. Nothing without a source or clip.
    static void PlayOneShot(engine::AudioSource* source, const std::string& clip);
    /// The effect played for a tile the player unlocks (the sound controller's
    /// "CurrencyItemPurchase" one-shot), when sounds are available.
    static void PlayTileSound();
};
