#pragma once

#include <memory>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/Time.h"

namespace engine {

class Component;

/// Identifies one started routine, for StopCoroutine. Zero is "no routine".
using RoutineId = unsigned long;

/// Runs the routines of one world. Routines are resumed in the order they were started; a
/// routine started while others resume runs up to its first wait at once and is resumed from
/// the next frame on.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    /// Resumes every routine whose wait is over. Called once a frame, after Update.
    void ResumeDue();
    std::size_t Count() const;
    /// Drops every routine (world teardown).
    void Clear();

private:
    struct Entry {
        RoutineId id = 0;
        std::weak_ptr<Component> owner;
        Routine::Handle handle;
        RoutineWait::Kind kind = RoutineWait::Kind::NextFrame;
        double deadline = 0;
        long startFrame = 0;
        bool done = false;
    };
    /// Runs the routine to its next wait and records what it waits for.
    void Advance(std::size_t index);
    bool IsDue(const Entry& e) const;
    bool OwnerGone(const Entry& e) const;
    void Compact();

    const Time& time_;
    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    /// Routines running right now (nested when one starts another). Entries are only erased
    /// when none runs, so indexes stay valid while a routine runs.
    int depth_ = 0;
};

}  // namespace engine
