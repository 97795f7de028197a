#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/WorldService.h"

namespace engine {

class World;

/// The enabled components of one class in a world, for systems that visit them every frame (the
/// renderer's shapes, the cameras) without searching the world's objects. A class keeps its list
/// itself: its components join in OnEnable and leave in OnDisable (which also runs when they are
/// destroyed or their object is deactivated). The list is in the order FindObjectsOfType gives:
/// by object creation, then by the order of the components on their object, so a component
/// that is disabled and enabled again takes its old place.
template <class T>
class EnabledComponents final : public WorldService {
public:
    explicit EnabledComponents(World& /*world*/) {}

    void Join(T& c) {
        const auto at = std::lower_bound(items_.begin(), items_.end(), &c, Before);
        if (at == items_.end() || *at != &c) items_.insert(at, &c);
    }
    void Leave(T& c) { items_.erase(std::remove(items_.begin(), items_.end(), &c), items_.end()); }
    /// Every component that joined and did not leave; a caller that needs them active checks
    /// isActiveAndEnabled (one destroyed this frame leaves when the frame ends).
    const std::vector<T*>& items() const { return items_; }

private:
    static std::size_t PlaceOn(const GameObject& o, const Component* c) {
        const auto& list = o.components();
        return static_cast<std::size_t>(
            std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }) - list.begin());
    }
    static bool Before(const T* a, const T* b) {
        const GameObject &oa = a->gameObject(), &ob = b->gameObject();
        if (&oa != &ob) return oa.creationNumber() < ob.creationNumber();
        return PlaceOn(oa, a) < PlaceOn(ob, b);
    }

    std::vector<T*> items_;
};

}  // namespace engine
