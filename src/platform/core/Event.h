#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

/// A parameterless event. Handlers are identified by (target, member function), so the same pair
/// can be removed later. Raising works on a snapshot of the handler list: a handler may remove
/// itself (or others) while the event is raised, and every handler present at the raise runs once.
///
/// A handler whose target is a component is called only while that component is alive: once it
/// (or its object) is destroyed it has left the event, whether or not it removed itself. Game-wide
/// events outlive the panels that join them, so a raise must never reach a destroyed panel.
class Event {
public:
    template <class T>
    void Add(T* target, void (T::*method)()) {
        if constexpr (std::is_base_of_v<Component, T>) {
            std::weak_ptr<Component> owner = target->weak_from_this();
            if (!owner.expired()) {
                Add(
                    Key(target, method), [target, method] { (target->*method)(); }, std::move(owner));
                return;
            }
        }
        Add(Key(target, method), [target, method] { (target->*method)(); });
    }
    template <class T>
    void Remove(T* target, void (T::*method)()) {
        Remove(Key(target, method));
    }

    /// Free handlers are identified by an arbitrary caller-owned pointer.
    void Add(const void* id, std::function<void()> fn) { Add(HandlerKey{id, {}}, std::move(fn)); }
    void Remove(const void* id) { Remove(HandlerKey{id, {}}); }

    bool HasSubscribers() const { return Count() > 0; }
    /// Live handlers (those of destroyed components do not count).
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& h : handlers_) n += h.Live() ? 1 : 0;
        return n;
    }
    void Clear() { handlers_.clear(); }

    void Invoke() const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot)
            if (h.Live()) (*h.fn)();
    }

private:
    struct HandlerKey {
        const void* target;
        unsigned char method[2 * sizeof(void*)];
        bool operator==(const HandlerKey& o) const {
            return target == o.target && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Handler {
        HandlerKey key;
        std::shared_ptr<std::function<void()>> fn;
        /// Set for component targets: the handler is dead once the component is.
        std::weak_ptr<Component> owner;
        bool guarded = false;
        bool Live() const {
            if (!guarded) return true;
            const std::shared_ptr<Component> c = owner.lock();
            return c && c->IsAlive();
        }
    };

    template <class T>
    static HandlerKey Key(T* target, void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(HandlerKey::method));
        HandlerKey k{target, {}};
        std::memcpy(k.method, &method, sizeof(method));
        return k;
    }
    void Add(HandlerKey key, std::function<void()> fn, std::weak_ptr<Component> owner = {}) {
        Prune();
        const bool guarded = !owner.expired();
        handlers_.push_back({key, std::make_shared<std::function<void()>>(std::move(fn)), std::move(owner), guarded});
    }
    /// Drops the handlers of destroyed components.
    void Prune() {
        std::erase_if(handlers_, [](const Handler& h) { return !h.Live(); });
    }
    /// Removes the most recently added matching handler, as delegate removal does.
    void Remove(HandlerKey key) {
        Prune();
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if (it->key == key) {
                handlers_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Handler> handlers_;
};

}  // namespace engine
