#pragma once

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class Component;
class GameObject;

/// Buffers Box2D's contact begin / end while the world steps and later turns them into the
/// components' contact handlers, so no game code ever runs inside Box2D.
///
/// A begin between two solid fixtures is a collision enter; a begin or end with a trigger on
/// either side is a trigger enter or leave. Each event goes to both sides: to the enabled,
/// active components of the collider's object and, when the collider is attached to a
/// Rigidbody on another object (a compound child), of that object too.
///
/// Safety: events hold weak references. An enter is dropped when either collider is no longer
/// enabled and active by the time it is delivered; a trigger leave is delivered only for a pair
/// whose enter was, so handlers always see balanced enter / leave pairs. A leave for a collider
/// that was destroyed is still delivered while its memory lives (`other.IsAlive()` is then
/// false); its own side gets nothing.
class ContactDispatcher : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    bool HasQueued() const { return !queue_.empty(); }
    /// Delivers every queued event in order, including those queued by the handlers meanwhile.
    /// Does nothing when called from inside a handler (the running delivery carries on).
    void DeliverQueued();
    /// Trigger pairs whose enter was delivered and whose leave was not yet.
    std::size_t touchingTriggerPairs() const { return touching_.size(); }

private:
    enum class Kind : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };
    struct Side {
        std::weak_ptr<Component> collider;
        std::weak_ptr<GameObject> bodyObject;  ///< the Rigidbody's object when not the collider's own
        std::uint64_t id = 0;
    };
    struct Event {
        Kind kind;
        Side a, b;
    };

    /// A pair of collider ids, the smaller first.
    struct PairHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& p) const {
            return std::hash<std::uint64_t>()(p.first * 0x9E3779B97F4A7C15ull ^ p.second);
        }
    };

    void Record(Kind kind, b2Contact* contact);
    static Side MakeSide(Collider& c);
    void Deliver(const Event& e);
    void Notify(Kind kind, const Side& self, Collider& selfCollider, Collider& other);
    void NotifyObject(Kind kind, GameObject& object, Collider& other);

    std::vector<Event> queue_;
    std::unordered_set<std::pair<std::uint64_t, std::uint64_t>, PairHash> touching_;
    /// The receivers of the object being notified, taken before any handler runs (handlers may
    /// add components); reused from event to event.
    std::vector<Component*> receivers_;
    bool delivering_ = false;
};

}  // namespace engine
