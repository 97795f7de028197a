#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

/// One player object placed on the gameplay screen.
struct PlayerAttributes {
    engine::Ref<engine::GameObject> PlayerObject;

    /// The object's name, or "No Player Assigned !" without one.
    std::string GetPlayerName() const {
        const engine::GameObject* o = PlayerObject.get();
        return o ? o->name() : "No Player Assigned !";
    }
};
