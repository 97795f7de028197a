#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/json/JsonFields.h"

/// The button wiring of a panel, as authored in its template:
///   "controls": [{"button": "Window/PlayButton", "action": "PlayGame"}, ...]
/// Paths are child paths below the panel's object; a path that starts with '/' begins at a
/// root object of the scene by name ("/ModeSelection/ArcadeButton"). Bind looks each action up and adds a
/// listener (keyed by `owner`) to the button; an unknown path or action is logged and skipped.
class ButtonBindings {
public:
    using Action = std::function<void()>;
    using Lookup = std::function<Action(const std::string& action)>;

    /// Reads "controls" of `j`; malformed entries are logged, naming `type`.
    void Configure(const engine::Json& j, const std::string& type);
    /// Binds every control; the actions run while `owner` is alive only (the caller removes
    /// its listeners when destroyed).
    void Bind(engine::GameObject& root, const void* owner, const Lookup& lookup) const;
    /// Removes the listeners Bind added.
    void Unbind(engine::GameObject& root, const void* owner) const;

private:
    struct Control {
        std::string button;
        std::string action;
    };
    std::string type_;
    std::vector<Control> controls_;
};

/// The object at `path` (a child path below `from`, or from a root object when it starts with
/// '/'), or null.
engine::GameObject* FindScenePath(engine::GameObject& from, const std::string& path);
/// The object at a path (as FindScenePath) from `root`, or null (logged, naming `type`) when there is none.
engine::GameObject* ResolvePath(engine::GameObject& root, const std::string& path, const std::string& type);
