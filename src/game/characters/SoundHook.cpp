/*
 * Both calls ask GameManager whether the sound controller is available before they load a clip or
 * reach for LMF_SFXController::Instance(), whose result is used without a null check of its own.
 */
#include "game/characters/SoundHook.h"

#include "framework/LMF_SFXController.h"
#include "game/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

void SoundHook::PlayOneShot(engine::AudioSource* source, const std::string& clip) {
    if (!source || clip.empty() || !GameManager::Instance().IsSFXControllerAvailable()) return;
    source->PlayOneShot(engine::AudioClip::Load(clip));
}

void SoundHook::PlayTileSound() {
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    LMF_SFXController::Instance()->PlaySingleSFX(SoundType::CurrencyItemPurchase);
}
