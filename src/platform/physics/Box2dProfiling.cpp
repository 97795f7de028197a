#include "platform/physics/Box2dProfiling.h"

#include <box2d/b2_timer.h>

#include <atomic>
#include <ctime>

namespace engine {
namespace {
std::atomic<bool> gEnabled{false};

timespec Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
}
}  // namespace

void Box2dProfiling::SetEnabled(bool enabled) { gEnabled.store(enabled, std::memory_order_relaxed); }
bool Box2dProfiling::enabled() { return gEnabled.load(std::memory_order_relaxed); }

}  // namespace engine

// Box2D's own timer, in place of the library's (the library calls these through the dynamic
// linker, so the program's definitions win).
b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) { Reset(); }

void b2Timer::Reset() {
    if (!engine::Box2dProfiling::enabled()) return;
    const timespec now = engine::Now();
    m_start_sec = static_cast<unsigned long long>(now.tv_sec);
    m_start_usec = static_cast<unsigned long long>(now.tv_nsec / 1000);
}

float b2Timer::GetMilliseconds() const {
    if (!engine::Box2dProfiling::enabled()) return 0.0f;
    const timespec now = engine::Now();
    const double seconds = static_cast<double>(now.tv_sec) - static_cast<double>(m_start_sec);
    const double micros = static_cast<double>(now.tv_nsec / 1000) - static_cast<double>(m_start_usec);
    return static_cast<float>(seconds * 1e3 + micros * 1e-3);
}
