/*
 * A component for tests that writes down each contact handler call and then runs an optional
 * action. All three handlers go through one private method, so the log keeps enters, exits and
 * collisions in a single order of arrival, which the counting methods read back.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace testsupport {

/// Records the contact handlers it receives, in order, and can run an action in each.
class ContactProbe : public engine::Component {
public:
    enum class Kind { Enter, Exit, Collision };
    struct Entry {
        Kind kind;
        std::string other;  ///< name of the other collider's object
        // Taken when the event arrives; false when the other collider is already destroyed, as in
        // an exit caused by its destruction.
        bool otherAlive;
    };

    std::vector<Entry> log;
    std::function<void(engine::Collider&)> onEnter, onExit, onCollision;

    // An empty name matches all objects, so Count(kind) gives the total for that kind.
    int Count(Kind kind, const std::string& other = "") const {
        int n = 0;
        for (const auto& e : log)
            if (e.kind == kind && (other.empty() || e.other == other)) ++n;
        return n;
    }
    int Enters(const std::string& other = "") const { return Count(Kind::Enter, other); }
    int Exits(const std::string& other = "") const { return Count(Kind::Exit, other); }
    int Collisions(const std::string& other = "") const { return Count(Kind::Collision, other); }

protected:
    void OnTriggerEnter(engine::Collider& other) override { Note(Kind::Enter, other, onEnter); }
    void OnTriggerExit(engine::Collider& other) override { Note(Kind::Exit, other, onExit); }
    void OnCollisionEnter(engine::Collider& other) override { Note(Kind::Collision, other, onCollision); }

private:
    void Note(Kind kind, engine::Collider& other, const std::function<void(engine::Collider&)>& action) {
        // Logged before the action runs: the action may destroy the other object, and the entry
        // must show its state on arrival.
        log.push_back({kind, other.gameObject().name(), other.IsAlive()});
        if (action) action(other);
    }
};

}  // namespace testsupport
