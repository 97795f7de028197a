/*
 * Numbers component classes in order of first sight, under a mutex because lookups may come from
 * several threads.
 */
#include "platform/core/ComponentTypeId.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

std::uint16_t ComponentTypeId::Of(const std::type_info& type) {
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::uint16_t> numbers;
    const std::lock_guard lock(mutex);
    // The size is taken before insertion, so the first class gets 0.
    const auto [it, added] = numbers.try_emplace(std::type_index(type), static_cast<std::uint16_t>(numbers.size()));
    return it->second < kCount ? it->second : kCount;
}

}  // namespace engine
