/*
 * Stateless helpers that turn a missing source, clip or sound controller into silence, so
 * characters can request sounds without checking first.
 */
#include "game/characters/CharacterSounds.h"

#include "framework/FrameworkEnums.h"
#include "framework/LMF_SFXController.h"
#include "game/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

void CharacterSounds::PlayOneShot(engine::AudioSource* source, const std::shared_ptr<const engine::AudioClip>& clip) {
    if (!source || !clip || !GameManager::Instance().IsSFXControllerAvailable()) return;
    source->PlayOneShot(clip);
}

void CharacterSounds::PlayTileSound() {
    // The controller instance is dereferenced unchecked below, so this test must come first.
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    LMF_SFXController::Instance()->PlaySingleSFX(SoundType::CurrencyItemPurchase);
}

void CharacterSounds::ReadClip(const engine::Json& j, const char* key, std::shared_ptr<const engine::AudioClip>& clip) {
    std::string path;
    // An empty path clears the clip without attempting a load, and PlayOneShot then skips it.
    if (engine::Read(j, key, path)) clip = path.empty() ? nullptr : engine::AudioClip::Load(path);
}
