#pragma once

#include <memory>
#include <string>

#include "platform/json/JsonFields.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// How the characters play their sounds. Every call asks GameManager whether the sound
/// controller exists first and plays nothing when it does not, so a match without sound
/// (before the controller starts, or in a scene without one) behaves exactly like one with it.
class CharacterSounds {
public:
    /// Plays `clip` once on the character's own source, when sounds are available.
    static void PlayOneShot(engine::AudioSource* source, const std::shared_ptr<const engine::AudioClip>& clip);
    /// The tile sound of the player's runner: the sound controller's CurrencyItemPurchase.
    static void PlayTileSound();
    /// Reads the clip at the resource path under `key` (e.g. "Audio/Characters/GameOverRunner");
    /// absent keeps `clip`, a path that names no sound is logged and leaves it empty.
    static void ReadClip(const engine::Json& j, const char* key, std::shared_ptr<const engine::AudioClip>& clip);
};
