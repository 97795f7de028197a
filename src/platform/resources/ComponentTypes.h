#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"

namespace engine {

/// Makes a configured component for a template. Each call returns a fresh copy.
using ComponentFactory = std::function<std::shared_ptr<Component>()>;

/// Registry of the component types that templates may name, filled once at start-up by
/// RegisterPlatformComponents and the game's own registration.
class ComponentTypes {
public:
    /// Registers T under `name`. If T has `void Configure(const Json&)`, the template's values
    /// are applied to a prototype once; instances are copies of that prototype. The key
    /// "enabled": false makes instances start disabled.
    template <class T>
    static void Register(const std::string& name) {
        Table()[name] = [](const Json& j) -> ComponentFactory {
            auto proto = std::make_shared<T>();
            if constexpr (requires(T & t) { t.Configure(j); }) proto->Configure(j);
            bool enabled = true;
            Read(j, "enabled", enabled);
            proto->SetEnabled(enabled);
            return [proto] { return std::make_shared<T>(*proto); };
        };
    }
    static bool Has(const std::string& name) { return Table().count(name) > 0; }
    /// A factory for the type named `name` configured from `j`; empty when the type is unknown.
    static ComponentFactory Prototype(const std::string& name, const Json& j);

private:
    using Maker = std::function<ComponentFactory(const Json&)>;
    static std::map<std::string, Maker>& Table();
};

/// Registers every component type of the engine layer. Safe to call more than once.
void RegisterPlatformComponents();

}  // namespace engine
