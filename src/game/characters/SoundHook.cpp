#include "game/characters/SoundHook.h"

#include "game/GameManager.h"

void SoundHook::PlayOneShot(const std::string& clip) {
    if (clip.empty() || !GameManager::Instance().IsSFXControllerAvailable()) return;
    // The audio layer plays `clip` on the character's source here.
}

void SoundHook::PlayTileSound() {
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    // The sound controller plays its CurrencyItemPurchase effect here.
}
