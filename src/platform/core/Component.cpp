/*
 * Turns changes of the enabled flag into OnEnable and OnDisable calls, and passes routine requests
 * to the world's scheduler. On an inactive object the flag changes without a callback. Most entry
 * points tolerate a component that has no owner yet.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || destroyed_ || !owner_->activeInHierarchy()) return;
    if (enabled && !enableDelivered_) {
        // Recorded before the callback, so an OnEnable that disables its own component still gets
        // the matching OnDisable.
        enableDelivered_ = true;
        if (awoken_) owner_->world().QueueStart(*this);
        OnEnable();
    } else if (!enabled && enableDelivered_) {
        enableDelivered_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return owner_ && enabled_ && !destroyed_ && owner_->IsAlive() && owner_->activeInHierarchy();
}

bool Component::IsAlive() const { return owner_ && !destroyed_ && owner_->IsAlive(); }

RoutineId Component::StartCoroutine(Routine routine) {
    if (!isActiveAndEnabled()) return 0;  // as engines do: an inactive behaviour starts nothing
    return world().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) {
    if (owner_) world().routines().Stop(id);
}

void Component::StopAllCoroutines() {
    if (owner_) world().routines().StopAll(*this);
}

}  // namespace engine
