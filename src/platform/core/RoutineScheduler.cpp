/*
 * Keeps started coroutines in a list and resumes each when its wait is over. Start takes over the
 * frame and runs it to its first wait; ResumeDue later walks the list, ends routines whose owner
 * is gone and advances those that are due. Stopping only marks an entry as done, and Compact
 * destroys marked frames once depth_ is back to zero.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return 0;
    Entry e;
    e.id = nextId_++;
    e.owner = owner.weak_from_this();
    e.handle = routine.Release();
    e.startFrame = time_.frameCount;
    const RoutineId id = e.id;
    entries_.push_back(std::move(e));
    // The routine may already finish here; Compact then drops it, and the returned id matches no
    // entry.
    Advance(entries_.size() - 1);  // run up to the first wait now
    Compact();
    return id;
}

void RoutineScheduler::Advance(std::size_t index) {
    // The handle is copied out: resuming may start routines and reallocate the entries.
    const Routine::Handle h = entries_[index].handle;
    ++depth_;
    h.resume();
    --depth_;
    // Looked up again after the resume, since the vector may have moved; the index still holds
    // because nothing is erased while depth_ is above zero.
    Entry* it = &entries_[index];
    if (h.done()) {
        it->done = true;
        return;
    }
    RoutineWait& w = h.promise().wait;
    it->kind = w.kind;
    it->startFrame = time_.frameCount;
    // A 0.5 second wait begun at time 2.0 is due at 2.5.
    if (w.kind == RoutineWait::Kind::GameSeconds) it->deadline = time_.time + w.seconds;
    if (w.kind == RoutineWait::Kind::RealSeconds) it->deadline = time_.unscaledTime + w.seconds;
}

bool RoutineScheduler::IsDue(const Entry& e) const {
    switch (e.kind) {
        // A wait begun in frame 10 is due in frame 11 at the earliest.
        case RoutineWait::Kind::NextFrame: return time_.frameCount > e.startFrame;
        // The small tolerance keeps rounding in the summed time from costing an extra frame.
        case RoutineWait::Kind::GameSeconds: return time_.time >= e.deadline - 1e-9;
        case RoutineWait::Kind::RealSeconds: return time_.unscaledTime >= e.deadline - 1e-9;
        case RoutineWait::Kind::Until: {
            auto& until = e.handle.promise().wait.until;
            // An empty predicate counts as due, as calling it would throw.
            return !until || until();
        }
    }
    return true;
}

bool RoutineScheduler::OwnerGone(const Entry& e) const {
    auto owner = e.owner.lock();
    return !owner || !owner->IsAlive() || !owner->gameObject().activeInHierarchy();
}

void RoutineScheduler::ResumeDue() {
    // Held for the whole walk, so a Stop or Start inside a routine cannot erase entries under the
    // loop.
    ++depth_;
    // Taken before the walk: routines started during it have already run to their first wait and
    // are left for the next call.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].done) continue;
        if (OwnerGone(entries_[i])) {
            // Deactivation ends a routine for good; reactivating the owner does not bring it back.
            entries_[i].done = true;
            continue;
        }
        if (IsDue(entries_[i])) Advance(i);
    }
    --depth_;
    Compact();
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id) e.done = true;
    Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& e : entries_) {
        auto o = e.owner.lock();
        // An expired owner matches too, which also covers a call made while the component is being
        // destroyed.
        if (!o || o.get() == &owner) e.done = true;
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ > 0) return;
    // A routine that stops itself (or is stopped from inside another resume) is only marked;
    // its frame is destroyed here, once no routine is running.
    auto keep = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done; });
    for (auto it = keep; it != entries_.end(); ++it) it->handle.destroy();
    entries_.erase(keep, entries_.end());
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done; }));
}

}  // namespace engine

namespace engine {

void RoutineScheduler::Clear() {
    for (auto& e : entries_) e.done = true;
    Compact();
}

}  // namespace engine
