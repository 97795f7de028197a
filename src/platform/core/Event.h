#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A parameterless event. Handlers are identified by (target, member function), so the same pair
/// can be removed later. Raising works on a snapshot of the handler list: a handler may remove
/// itself (or others) while the event is raised, and every handler present at the raise runs once.
class Event {
public:
    template <class T>
    void Add(T* target, void (T::*method)()) {
        Add(Key(target, method), [target, method] { (target->*method)(); });
    }
    template <class T>
    void Remove(T* target, void (T::*method)()) {
        Remove(Key(target, method));
    }

    /// Free handlers are identified by an arbitrary caller-owned pointer.
    void Add(const void* id, std::function<void()> fn) { Add(HandlerKey{id, {}}, std::move(fn)); }
    void Remove(const void* id) { Remove(HandlerKey{id, {}}); }

    bool HasSubscribers() const { return !handlers_.empty(); }
    std::size_t Count() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

    void Invoke() const {
        const auto snapshot = handlers_;
        for (const auto& h : snapshot) (*h.fn)();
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
    };

    template <class T>
    static HandlerKey Key(T* target, void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(HandlerKey::method));
        HandlerKey k{target, {}};
        std::memcpy(k.method, &method, sizeof(method));
        return k;
    }
    void Add(HandlerKey key, std::function<void()> fn) {
        handlers_.push_back({key, std::make_shared<std::function<void()>>(std::move(fn))});
    }
    /// Removes the most recently added matching handler, as delegate removal does.
    void Remove(HandlerKey key) {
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
