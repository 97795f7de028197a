/*
 * Runs a trigger-driven state machine and reads its setup from JSON. Configure fills states and
 * transitions; Advance then takes the pending triggers, moves the state time, fires due events and
 * finally tries an exit. These steps share current_, stateTime_ and nextEvent_, which Enter resets
 * together, so a state change has to go through Enter. A negative current_ means no state and must
 * be ruled out before states is indexed.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/animation/AnimatorSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {
namespace {
const std::string kNoState;
constexpr const char* kAnyState = "any";
}  // namespace

void Animator::SetTrigger(const std::string& name) {
    if (!IsTriggerPending(name)) pending_.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { std::erase(pending_, name); }

bool Animator::IsTriggerPending(const std::string& name) const {
    return std::find(pending_.begin(), pending_.end(), name) != pending_.end();
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    if (layer != 0 || current_ < 0) return kNoState;
    return states[current_].name;
}

// Counts passes, so it is not capped at 1: 3 seconds into a 2 second state gives 1.5.
float Animator::normalizedTime() const {
    if (current_ < 0 || states[current_].length <= 0) return 0;
    return stateTime_ / states[current_].length;
}

bool Animator::Play(const std::string& state) {
    const int index = IndexOf(state);
    if (index < 0) return false;
    Enter(index);
    return true;
}

void Animator::AddEventListener(const void* id, std::function<void(const std::string&)> fn) {
    listeners_.push_back({id, std::move(fn)});
}

void Animator::RemoveEventListener(const void* id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

int Animator::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::Enter(int state) {
    current_ = state;
    stateTime_ = 0;
    nextEvent_ = 0;
}

void Animator::Awake() {
    // IndexOf gives -1 for an empty or unknown default, and max turns that into state 0.
    if (!states.empty()) Enter(std::max(IndexOf(defaultState), 0));
}

void Animator::OnEnable() {
    // As engines do by default: an animator that comes back starts over from its default state.
    pending_.clear();
    if (!states.empty()) Enter(std::max(IndexOf(defaultState), 0));
    world().Service<AnimatorSystem>().Add(*this);
}

void Animator::TakeTrigger(const std::string& trigger) {
    if (current_ < 0) return;
    const std::string& from = states[current_].name;
    for (const Transition& t : transitions) {
        if (t.trigger != trigger || (t.from != from && t.from != kAnyState)) continue;
        if (t.from == kAnyState && t.to == from) return;  // already there: no restart
        Enter(IndexOf(t.to));
        return;
    }
}

void Animator::FireEvents() {
    // Listeners may change the state (Play) or add listeners; stop when the state changed.
    const int state = current_;
    // Events must be sorted by time, since nextEvent_ steps through them in order. One long update
    // can fire several: with events at 0.1 and 0.3, reaching 0.35 fires both.
    while (current_ == state && nextEvent_ < states[state].events.size() &&
           states[state].events[nextEvent_].time <= stateTime_) {
        // The name is copied and the index advanced before a listener runs, so a Play from a
        // listener can reset nextEvent_ without that being overwritten.
        const std::string name = states[state].events[nextEvent_++].name;
        // Iterating a copy keeps the loop valid when a listener adds or removes listeners; the
        // change counts from the next event.
        const auto snapshot = listeners_;
        for (const auto& l : snapshot) l.fn(name);
    }
}

void Animator::TakeExit() {
    const State& s = states[current_];
    if (s.length <= 0 || stateTime_ < s.length) return;
    for (const Transition& t : transitions) {
        if (t.trigger.empty() && t.from == s.name) {
            // Time past the end is dropped: a 1 second state left at 1.02 starts the next one at
            // 0, and at most one exit is taken per update.
            Enter(IndexOf(t.to));
            return;
        }
    }
}

void Animator::Advance(float dt) {
    // The list is moved out first, so a trigger set by an event listener waits for the next
    // Advance.
    auto pending = std::move(pending_);
    pending_.clear();
    for (const std::string& trigger : pending) TakeTrigger(trigger);
    if (current_ < 0) return;
    // Negative steps count as 0, so state time does not run backwards.
    stateTime_ += std::max(dt * speed, 0.0f);
    FireEvents();
    if (current_ >= 0) TakeExit();
}

}  // namespace engine

namespace engine {
namespace {

bool ReadState(const Json& j, Animator::State& out) {
    if (j.is_string()) {
        out.name = j.get<std::string>();
        return !out.name.empty();
    }
    if (!j.is_object() || !Read(j, "name", out.name) || out.name.empty()) return false;
    AuthoredValues::Read(j, "length", out.length, {0, 3600});
    Read(j, "loop", out.loop);
    if (auto ev = j.find("events"); ev != j.end() && ev->is_array()) {
        for (const auto& e : *ev) {
            Animator::Event event;
            if (!e.is_object() || !Read(e, "name", event.name)) continue;
            Read(e, "time", event.time);
            out.events.push_back(event);
        }
        // Gives FireEvents its time order; events with equal times keep their authored order.
        std::stable_sort(out.events.begin(), out.events.end(),
                         [](const Animator::Event& a, const Animator::Event& b) { return a.time < b.time; });
    }
    return true;
}

}  // namespace

void Animator::Configure(const Json& j) {
    // States are read before transitions because the checks below look names up in them.
    if (auto s = j.find("states"); s != j.end() && s->is_array()) {
        states.clear();
        for (const auto& entry : *s) {
            State state;
            if (ReadState(entry, state)) states.push_back(std::move(state));
            else Log::Warning("Animator: a state without a name is skipped");
        }
    }
    Read(j, "defaultState", defaultState);
    if (auto t = j.find("transitions"); t != j.end() && t->is_array()) {
        transitions.clear();
        for (const auto& entry : *t) {
            Transition tr;
            if (!entry.is_object()) continue;
            Read(entry, "trigger", tr.trigger);
            Read(entry, "from", tr.from);
            Read(entry, "to", tr.to);
            // TakeExit compares from with the current state's name, so "any" is accepted only with
            // a trigger.
            const bool fromOk = tr.from == kAnyState ? !tr.trigger.empty() : IndexOf(tr.from) >= 0;
            if (!fromOk || IndexOf(tr.to) < 0) {
                Log::Warning("Animator: transition \"" + tr.trigger + "\" from \"" + tr.from + "\" to \"" + tr.to +
                             "\" names an unknown state; skipped");
                continue;
            }
            transitions.push_back(std::move(tr));
        }
    }
    AuthoredValues::Read(j, "speed", speed, {0, 100});
    std::string mode;
    if (Read(j, "updateMode", mode))
        updateMode = mode == "UnscaledTime" ? UpdateMode::UnscaledTime : UpdateMode::Normal;
}

}  // namespace engine
