/*
 * Holds weak references to animators and, at each frame step, drops the dead ones and advances
 * those active and enabled, by scaled or unscaled time.
 */
#include "platform/animation/AnimatorSystem.h"

#include <algorithm>

#include "platform/animation/Animator.h"
#include "platform/core/World.h"

namespace engine {

void AnimatorSystem::Add(Animator& animator) {
    // A repeated Add keeps the animator's first position, so the run order stays stable.
    for (const auto& weak : animators_)
        if (weak.lock().get() == &animator) return;
    animators_.push_back(std::static_pointer_cast<Animator>(animator.shared_from_this()));
}

void AnimatorSystem::FrameStep(float scaledDt) {
    std::erase_if(animators_, [](const std::weak_ptr<Animator>& w) {
        auto a = w.lock();
        return !a || !a->IsAlive();
    });
    // A state event may enable more animators; they run from the next frame.
    const auto snapshot = animators_;
    const float unscaledDt = world_.time().unscaledDeltaTime;
    for (const auto& weak : snapshot) {
        // Locked again here because an earlier Advance can destroy a later entry.
        auto a = weak.lock();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Advance(a->updateMode == Animator::UpdateMode::UnscaledTime ? unscaledDt : scaledDt);
    }
}

}  // namespace engine
