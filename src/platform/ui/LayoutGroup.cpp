/*
 * Works out where one child stands in a centred line by measuring the whole line again at each
 * call, so nothing is cached and a child shown or hidden counts at once.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/resources/AuthoredValues.h"
#include "platform/ui/Widget.h"

namespace engine {

std::optional<float> LayoutGroup::OffsetOf(const GameObject& child) const {
    if (!child.activeSelf() || child.parent() != &gameObject()) return std::nullopt;
    if (std::find(items.begin(), items.end(), child.name()) == items.end()) return std::nullopt;
    struct Item {
        const GameObject* object;
        float length;
    };
    std::vector<Item> line;
    for (const std::string& name : items) {
        const GameObject* o = gameObject().FindChild(name);
        const Widget* w = o ? o->GetComponent<Widget>() : nullptr;
        if (w && o->activeSelf()) line.push_back({o, std::abs(vertical ? w->size.y : w->size.x)});
    }
    // Gaps lie only between items, so an empty line has none and one item adds none.
    float total = spacing * static_cast<float>(line.size() > 0 ? line.size() - 1 : 0);
    for (const Item& i : line) total += i.length;
    // Rows run left to right, columns top to bottom (y grows upwards).
    float at = -total / 2;
    // Lengths 100 and 60 with spacing 20 total 180, so the row starts at -90 and the middles fall
    // at -40 and 60 around center. A column negates them to 40 and -60.
    for (const Item& i : line) {
        if (i.object == &child) return center + (vertical ? -(at + i.length / 2) : at + i.length / 2);
        at += i.length + spacing;
    }
    // Reached by a listed child without a Widget, which has no length to place.
    return std::nullopt;
}

void LayoutGroup::Configure(const Json& j) {
    Read(j, "vertical", vertical);
    AuthoredValues::Read(j, "spacing", spacing, {0, 100000});
    AuthoredValues::Read(j, "center", center, {-100000, 100000});
    if (const auto it = j.find("items"); it != j.end()) {
        if (!it->is_array()) return Log::Warning("LayoutGroup: \"items\" must be a list of child names");
        // Cleared only once a list is certain, so a malformed value keeps the earlier items.
        items.clear();
        for (const auto& name : *it)
            if (name.is_string()) items.push_back(name.get<std::string>());
            else Log::Warning("LayoutGroup: an item that is not a name is skipped");
    }
}

}  // namespace engine
