/*
 * Keeps the makers in a function-local static, built on first use, so registration works even
 * during static initialisation.
 */
#include "platform/resources/ComponentTypes.h"

namespace engine {

std::map<std::string, ComponentTypes::Maker>& ComponentTypes::Table() {
    static std::map<std::string, Maker> table;
    return table;
}

ComponentFactory ComponentTypes::Prototype(const std::string& name, const Json& j) {
    auto it = Table().find(name);
    // Calling this empty function would throw, so callers test it first.
    if (it == Table().end()) return {};
    return it->second(j);
}

}  // namespace engine
