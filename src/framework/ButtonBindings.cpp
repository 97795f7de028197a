/*
 * Connects buttons to actions by the names authored in a template. Configure collects the pairs,
 * Bind finds each button and adds the action that the lookup returns, and Unbind walks the same
 * paths to take the listeners off. Both find buttons through FindScenePath, which also serves
 * ResolvePath.
 */
#include "framework/ButtonBindings.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

engine::GameObject* FindScenePath(engine::GameObject& from, const std::string& path) {
    if (!path.starts_with('/')) return from.FindChildPath(path);
    // With no second slash, find gives npos and min turns it into the length.
    // "/ModeSelection/ArcadeButton" gives end 14, the root name "ModeSelection" and the rest from
    // 15; "/ModeSelection" gives the root itself.
    const std::size_t end = std::min(path.find('/', 1), path.size());
    const std::string rootName = path.substr(1, end - 1);
    // The first living root with the name decides: when the rest of the path is not found below
    // it, later roots of that name are not tried.
    for (const auto& o : from.world().objects())
        if (o->IsAlive() && !o->parent() && o->name() == rootName)
            return end >= path.size() ? o.get() : o->FindChildPath(path.substr(end + 1));
    return nullptr;
}

engine::GameObject* ResolvePath(engine::GameObject& root, const std::string& path, const std::string& type) {
    engine::GameObject* o = FindScenePath(root, path);
    if (!o) engine::Log::Warning(type + ": nothing at " + path + " below " + root.name());
    return o;
}

void ButtonBindings::Configure(const engine::Json& j, const std::string& type) {
    type_ = type;
    auto it = j.find("controls");
    // A template without controls is accepted silently. Entries are appended, so a second call
    // adds to the first.
    if (it == j.end() || !it->is_array()) return;
    for (const auto& c : *it) {
        Control control;
        if (c.is_object() && engine::Read(c, "button", control.button) && engine::Read(c, "action", control.action))
            controls_.push_back(control);
        else engine::Log::Warning(type + ": a control needs \"button\" and \"action\" texts");
    }
}

void ButtonBindings::Bind(engine::GameObject& root, const void* owner, const Lookup& lookup) const {
    for (const Control& c : controls_) {
        engine::GameObject* object = FindScenePath(root, c.button);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            engine::Log::Warning(type_ + ": no button at " + c.button);
            continue;
        }
        Action action = lookup(c.action);
        if (!action) {
            engine::Log::Warning(type_ + ": unknown action " + c.action + " for " + c.button);
            continue;
        }
        button->AddListener(owner, std::move(action));
    }
}

void ButtonBindings::Unbind(engine::GameObject& root, const void* owner) const {
    for (const Control& c : controls_)
        if (engine::GameObject* object = FindScenePath(root, c.button))
            if (engine::Button* button = object->GetComponent<engine::Button>()) button->RemoveListener(owner);
}
