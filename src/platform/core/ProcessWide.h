#pragma once

#include <type_traits>

#include "platform/core/Ref.h"

namespace engine {

/// The one live instance of a type the whole process shares, behind the type's static
/// Instance(). `Holder` says who owns it:
///   - engine::Ref<T> (the default), for a component: its object owns it, the slot only points
///     at it and reads as empty from the moment the object is destroyed;
///   - std::unique_ptr<T>, for a plain record the process itself owns.
///
/// A component claims the slot in its Awake; a second copy that finds another live instance
/// removes its own object (the first one survives scene loads):
///
///   void FadeSystem::Awake() {
///       if (!Live::Claim(*this)) { world().Destroy(&gameObject()); return; }
///       ...
///   }
///
/// Only for what must be one per process (see "Process-wide state" in docs/architecture.md);
/// state of one world belongs in a world service instead.
template <class T, class Holder = Ref<T>>
class ProcessWide {
public:
    ProcessWide() = delete;

    /// The live instance, or nullptr.
    static T* Get() { return Held().get(); }

    /// The slot itself: assign to replace the live instance, reset to drop it.
    static Holder& Held() {
        static Holder held;
        return held;
    }

    /// Makes `self` the live instance unless another live one holds the slot; true when `self`
    /// is (now) the live one. For components only (a Ref slot): an owning slot never adopts.
    static bool Claim(T& self) {
        static_assert(std::is_same_v<Holder, Ref<T>>, "Claim is for components held by a Ref");
        if (T* live = Get(); live && live != &self) return false;
        Held() = Holder(&self);
        return true;
    }

    /// Empties the slot when `self` is the live instance; another instance is left in place.
    static void Release(T& self) {
        if (Get() == &self) Held() = Holder();
    }
};

}  // namespace engine
