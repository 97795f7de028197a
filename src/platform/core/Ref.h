#pragma once

#include <memory>

namespace engine {

/// Weak handle to a GameObject or a Component. It reads as none once its target is destroyed,
/// from the moment Destroy is called (not only at the end of the frame).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) ptr_ = std::static_pointer_cast<T>(target->shared_from_this());
    }
    Ref(T& target) : Ref(&target) {}

    T* get() const {
        T* t = ptr_.lock().get();
        return (t && t->IsAlive()) ? t : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool IsAlive() const { return get() != nullptr; }
    void reset() { ptr_.reset(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
