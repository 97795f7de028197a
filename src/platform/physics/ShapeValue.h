#pragma once

#include <atomic>
#include <cstdint>

namespace engine {

/// Writes of every collider's authored values so far, in every world.
inline std::atomic<std::uint64_t> gShapeValueWrites{0};
inline void CountWrite() { gShapeValueWrites.fetch_add(1, std::memory_order_relaxed); }
inline std::uint64_t ShapeValueWrites() { return gShapeValueWrites.load(std::memory_order_relaxed); }

/// An authored value of a collider (its centre, size, radius, trigger flag) that may be changed
/// at run time. It reads as the value itself; every write is counted, so the physics world
/// compares its colliders' values with what it last saw only after some write happened instead
/// of on every step.
template <class T>
class ShapeValue {
public:
    ShapeValue(T value = T()) : value_(value) {}
    ShapeValue(const ShapeValue& other) : value_(other.value_) {}
    ShapeValue& operator=(const T& value) {
        value_ = value;
        CountWrite();
        return *this;
    }
    ShapeValue& operator=(const ShapeValue& other) { return *this = other.value_; }

    operator const T&() const { return value_; }
    const T& value() const { return value_; }
    const T* operator->() const { return &value_; }

private:
    T value_;
};

}  // namespace engine
