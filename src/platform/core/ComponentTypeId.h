#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

/// Small numbers for the classes of attached components, so that typed lookups (GetComponent<T>
/// and the like) compare numbers instead of casting: whether a class is a T is worked out by one
/// dynamic_cast the first time a component of that class is asked about, and remembered.
class ComponentTypeId {
public:
    /// How many classes get a number; components of classes beyond it are cast every time.
    static constexpr std::uint16_t kCount = 1024;
    /// Not worked out yet.
    static constexpr std::uint16_t kUnknown = 0xFFFF;

    /// The number of a component's own (most derived) class, given out in the order classes are
    /// first seen; kCount once all numbers are given out.
    static std::uint16_t Of(const std::type_info& type);
};

namespace detail {

/// Per asked-for class T, what each numbered class was found to be: 0 not known yet, 1 a T,
/// -1 not a T. Lookups may come from any thread, so the entries are atomics (relaxed: an entry
/// is a fact about two classes, the same whoever writes it).
template <class T>
std::atomic<std::int8_t> gIsA[ComponentTypeId::kCount];

/// `object` as a T, or nullptr; `typeId` is the number of its own class.
template <class T, class Base>
T* CastById(Base* object, std::uint16_t typeId) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_base_of_v<std::remove_cv_t<Base>, Plain>) {
        if (typeId >= ComponentTypeId::kCount) return dynamic_cast<T*>(object);
        std::atomic<std::int8_t>& known = gIsA<Plain>[typeId];
        std::int8_t isA = known.load(std::memory_order_relaxed);
        if (isA == 0) {
            isA = dynamic_cast<T*>(object) ? 1 : -1;
            known.store(isA, std::memory_order_relaxed);
        }
        return isA > 0 ? static_cast<T*>(object) : nullptr;
    } else {
        return dynamic_cast<T*>(object);  // an interface beside Component: cast as before
    }
}

}  // namespace detail
}  // namespace engine
