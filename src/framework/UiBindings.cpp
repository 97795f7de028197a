/*
 * Appends the template's field names and child paths to the list that Bind later resolves.
 */
#include "framework/UiBindings.h"

void UiBindings::Configure(const engine::Json& j) {
    auto it = j.find("ui");
    if (it == j.end() || !it->is_object()) return;
    for (const auto& item : it->items())
        if (item.value().is_string()) paths_.emplace_back(item.key(), item.value().get<std::string>());
}
