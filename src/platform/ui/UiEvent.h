#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// A widget's notification (a click, a new value) with listeners identified by a caller-owned
/// id. Listeners are owned by the widget; the id is only compared, never dereferenced.
///
/// Invoke works on a snapshot of the listener list: a listener may add or remove listeners
/// (itself included) while it runs; every listener present when Invoke began runs once, and
/// the change takes effect from the next Invoke.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(const void* id, Listener fn) {
        listeners_.push_back({id, std::make_shared<Listener>(std::move(fn))});
    }
    /// Removes every listener added with `id`.
    void RemoveListener(const void* id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& e : snapshot) (*e.fn)(args...);
    }

private:
    struct Entry {
        const void* id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> listeners_;
};

}  // namespace engine
