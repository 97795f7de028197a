#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"

/// A screen's named references to its objects and widgets, as its template authors them:
///   "ui": {"ScoreText": "ScorePanel/Text", ...}
/// The screen lists its fields once, as {name, member} pairs (`Field`). Bind sets each authored
/// field to the object at its child path (a Ref<GameObject> member) or to that object's widget of
/// the member's kind, and reports what it cannot bind through `warn`.
class UiBindings {
public:
    template <class Member>
    struct Field {
        const char* name;
        Member member;  ///< a std::variant of pointers to the screen's Ref members
    };

    /// Reads "ui" of `j`; entries whose path is not a text are passed over.
    void Configure(const engine::Json& j);

    template <class Owner, class Member, std::size_t N, class Warn>
    void Bind(Owner& owner, const Field<Member> (&fields)[N], const Warn& warn) const {
        for (const auto& entry : paths_) {
            // Named, not structured bindings: clang 14 (the fuzz build) cannot capture those in a lambda.
            const std::string& name = entry.first;
            const std::string& path = entry.second;
            const Field<Member>* field = nullptr;
            for (const Field<Member>& f : fields)
                if (name == f.name) field = &f;
            if (!field) {
                warn("no UI field named " + name);
                continue;
            }
            // An empty path names nothing, not the screen itself.
            engine::GameObject* object = path.empty() ? nullptr : owner.gameObject().FindChildPath(path);
            if (!object) {
                warn(name + ": nothing at " + path);
                continue;
            }
            std::visit([&](auto member) { Set(owner.*member, *object, name + ": " + path, warn); }, field->member);
        }
    }

private:
    template <class Warn>
    static void Set(engine::Ref<engine::GameObject>& out, engine::GameObject& object, const std::string&, const Warn&) {
        out = &object;
    }
    template <class Widget, class Warn>
    static void Set(engine::Ref<Widget>& out, engine::GameObject& object, const std::string& where, const Warn& warn) {
        out = object.GetComponent<Widget>();
        if (!out) warn(where + " has no widget of the field's kind");
    }

    std::vector<std::pair<std::string, std::string>> paths_;  ///< field name, child path
};
