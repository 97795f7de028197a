#pragma once

#include <memory>

namespace engine {

/// A handle to a Component or GameObject read on every physics step: like Ref it reads as none
/// from the moment its target is destroyed, but a read costs no atomic operation, because the
/// handle keeps the target's memory (never its life: a destroyed target stays destroyed) until
/// it is pointed elsewhere or dropped. For long-lived targets read often, such as the arena's
/// manager; a handle that could outlive many targets should be a Ref.
template <class T>
class HeldRef {
public:
    HeldRef() = default;
    HeldRef(T* target) {
        if (target) ptr_ = std::static_pointer_cast<T>(target->shared_from_this());
    }

    T* get() const { return ptr_ && ptr_->IsAlive() ? ptr_.get() : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<T> ptr_;
};

}  // namespace engine
