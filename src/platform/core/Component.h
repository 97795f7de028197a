#pragma once

#include <cstdint>

#include <memory>
#include <string>

#include "platform/core/ComponentTypeId.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"

namespace engine {

class Collider;
class GameObject;
class World;

/// Base of every behaviour attached to a GameObject.
///
/// Lifecycle, in this order: Awake (when added to an active object, or at its first activation),
/// OnEnable (each time it becomes enabled and active), Start (before the first frame it is
/// active), FixedUpdate (each physics step), contact handlers (after the step), Update (each
/// frame), routines, LateUpdate, OnDisable, OnDestroy. A disabled component, or one on an inactive
/// object, gets no updates and no contact handlers.
///
/// Components are copyable so that templates can hold configured prototypes: a copy carries the
/// authored values only, never the owner or the lifecycle state.
class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    /// False once the component or its object was destroyed (even before the end of the frame).
    bool IsAlive() const;

    /// The number of this component's own class (ComponentTypeId), worked out on first use.
    std::uint16_t typeId() const {
        if (typeId_ == ComponentTypeId::kUnknown) typeId_ = ComponentTypeId::Of(typeid(*this));
        return typeId_;
    }
    /// This component as a T (a class derived from T counts), or nullptr; casts only the first
    /// time a component of its class is asked about.
    template <class T>
    T* As() {
        return detail::CastById<T>(this, typeId());
    }
    template <class T>
    const T* As() const {
        return detail::CastById<const T>(this, typeId());
    }

    /// Starts a timed routine owned by this component.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions of the three updates note that the component has none of its own, so
    // the world stops calling them after the first time. An override must not call them.
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    /// For engine systems that keep lists of components: Destroy was just called on this
    /// component or its object (the component is no longer alive; OnDestroy comes later).
    virtual void OnMarkedDestroyed() {}
    /// For components that watch their object (GameObject::Watch): its world transform or
    /// layer changed, or it moved to another parent.
    virtual void OnObjectChanged() {}

private:
    friend class GameObject;
    friend class World;
    friend class ComponentCalls;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableDelivered_ = false;  ///< OnEnable ran and OnDisable has not run since.
    bool started_ = false;
    bool startQueued_ = false;  ///< in the world's list of components waiting for Start
    bool destroyed_ = false;
    bool noFixedUpdate_ = false, noUpdate_ = false, noLateUpdate_ = false;
    std::uint64_t attachOrder_ = 0;  ///< place among the world's components, for the update passes' order
    mutable std::uint16_t typeId_ = ComponentTypeId::kUnknown;
};

/// Entry points through which engine systems (physics, input) call component handlers.
class ComponentCalls {
public:
    static void TriggerEnter(Component& c, Collider& other) { c.OnTriggerEnter(other); }
    static void TriggerExit(Component& c, Collider& other) { c.OnTriggerExit(other); }
    static void CollisionEnter(Component& c, Collider& other) { c.OnCollisionEnter(other); }
    static void ApplicationPause(Component& c, bool paused) { c.OnApplicationPause(paused); }
};

}  // namespace engine
