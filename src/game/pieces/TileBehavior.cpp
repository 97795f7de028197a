/*
 * Records a tile's unlocked flag and, on the first unlock only, lowers the score and swaps the
 * material.
 */
#include "game/pieces/TileBehavior.h"

#include "game/GameManager.h"
#include "platform/core/GameObject.h"

void TileBehavior::Configure(const engine::Json& j) {
    if (auto m = j.find("mat"); m != j.end()) engine::ReadMaterial(*m, mat);
}

void TileBehavior::Start() { OwnRenderer(); }

engine::Renderer* TileBehavior::OwnRenderer() {
    if (!rend) rend = gameObject().GetComponent<engine::Renderer>();
    return rend.get();
}

void TileBehavior::SetIsUnlocked(bool value) {
    isUnlocked = value;
    // The flag follows every write, but `once` is never set again, so locking and unlocking a tile
    // again does not count twice.
    if (!value || !once) return;
    once = false;
    GameManager::Instance().UpdateScore(-1);
    // A tile unlocked before its first frame still changes its look.
    if (engine::Renderer* r = OwnRenderer()) r->material = mat;
}
