#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"

namespace engine {

/// A state machine of named animation states driven by triggers, one layer (layer 0).
///
/// Triggers are requests for the next animator update, which runs once a frame after the
/// physics steps and before Update (AnimatorSystem). That update takes the pending triggers in
/// the order they were first set; each takes the first transition, in declaration order, that
/// it names and that leaves the state current at that moment (or "any" state). A trigger that
/// takes no transition is dropped there, so no trigger lingers to fire a surprise transition
/// later. A trigger set again while pending is not queued twice. An "any" transition into the
/// state already current consumes its trigger without restarting the state. Then the state
/// time advances, the state's events fire, and a finished state with an exit transition moves on.
///
/// So a trigger set in FixedUpdate shows in the same frame's Update, one set in Update or later
/// shows in the next frame's Update. Re-enabling the animator returns it to the default state
/// and clears pending triggers.
class Animator : public Component {
public:
    /// An event in a state's timeline; listeners get its name (e.g. "OnFadeCompleted").
    struct Event {
        float time = 0;  ///< seconds after entering the state [Limit: >= 0]
        std::string name;
    };
    struct State {
        std::string name;
        /// Seconds of one pass; 0 means open-ended (no exit, normalized time stays 0).
        float length = 0;
        bool loop = true;
        std::vector<Event> events;  ///< each fires once per entry, when the state time reaches it
    };
    /// With a trigger: taken when the trigger is pending. Without: an exit transition, taken
    /// when the `from` state (which needs a length) has played one pass.
    struct Transition {
        std::string trigger;
        std::string from;  ///< a state name, or "any"
        std::string to;
    };
    enum class UpdateMode { Normal, UnscaledTime };

    std::vector<State> states;
    std::string defaultState;  ///< empty: the first state
    std::vector<Transition> transitions;
    /// Multiplies the state time's advance. [Limit: >= 0]
    float speed = 1;
    /// Normal follows scaled game time (stops at time scale 0); UnscaledTime follows real time.
    UpdateMode updateMode = UpdateMode::Normal;

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerPending(const std::string& name) const;

    /// Name of the current state on `layer`; empty for any layer but 0 or with no states.
    const std::string& GetCurrentStateName(int layer = 0) const;
    bool IsInState(const std::string& name) const { return current_ >= 0 && states[current_].name == name; }
    /// Seconds since the current state was entered (scaled by `speed`).
    float stateTime() const { return stateTime_; }
    /// Passes played of the current state: stateTime / length (0 for an open-ended state).
    float normalizedTime() const;
    /// Enters `state` at once (time 0); false and nothing changes when there is no such state.
    bool Play(const std::string& state);

    /// Listeners of the state events; `id` identifies the listener for removal.
    void AddEventListener(const void* id, std::function<void(const std::string&)> fn);
    void RemoveEventListener(const void* id);

    /// One animator update of `dt` seconds; AnimatorSystem calls it each frame.
    void Advance(float dt);

    /// Template keys: "states" [names, or {"name", "length", "loop", "events": [{"time", "name"}]}],
    /// "defaultState", "transitions" [{"trigger", "from" (state or "any"), "to"}], "speed",
    /// "updateMode" ("Normal" or "UnscaledTime"). Unknown states in transitions are logged and
    /// skipped. ("enabled": false, read for every component type, ships it disabled.)
    void Configure(const Json& j);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    int IndexOf(const std::string& name) const;
    void Enter(int state);
    void TakeTrigger(const std::string& trigger);
    void FireEvents();
    void TakeExit();

    int current_ = -1;
    float stateTime_ = 0;
    std::size_t nextEvent_ = 0;  ///< first event of the current state not yet fired
    std::vector<std::string> pending_;
    struct Listener {
        const void* id;
        std::function<void(const std::string&)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace engine
