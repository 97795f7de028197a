/*
 * Passes the animator's "OnFadeCompleted" event on to the live fader. The listener captures this
 * component and is keyed by it, so OnDestroy has to take it off before the pointer goes stale.
 */
#include "framework/FadeEvents.h"

#include "framework/FadeSystem.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

void FadeEvents::Awake() {
    if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>())
        animator->AddEventListener(this, [this](const std::string& name) {
            if (name == "OnFadeCompleted") OnFadeCompleted();
        });
}

void FadeEvents::OnDestroy() {
    if (engine::Animator* animator = gameObject().GetComponent<engine::Animator>()) animator->RemoveEventListener(this);
}

void FadeEvents::OnFadeCompleted() {
    FadeSystem* fader = FadeSystem::Instance();
    if (fader && fader->OnSceneLoaded.HasSubscribers()) fader->OnSceneLoaded.Invoke();
}
