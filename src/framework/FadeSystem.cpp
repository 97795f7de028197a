#include "framework/FadeSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

engine::Ref<FadeSystem>& FadeSystem::Live() {
    static engine::Ref<FadeSystem> live;
    return live;
}

FadeSystem* FadeSystem::Instance() { return Live().get(); }

void FadeSystem::Awake() {
    if (Instance() && Instance() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Live() = engine::Ref<FadeSystem>(this);
    gameObject().DontDestroyOnLoad();
}
