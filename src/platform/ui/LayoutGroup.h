#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector2.h"

namespace engine {

/// Lines up some children of its object in a row (or a column) centred on one point, counting
/// only the children that are active: a dialogue whose code hides one of its buttons keeps the
/// others centred, with no gap where the hidden one stood.
///
/// Each listed child keeps its own anchors and its offset across the line; along the line its
/// offset is replaced, so the active items, each as wide (tall) as its first widget's `size`,
/// stand `spacing` apart with the middle of the whole line at `center`. Children that are not
/// listed are laid out as usual. ScreenLayout applies it.
class LayoutGroup : public Component {
public:
    bool vertical = false;  ///< a column (top to bottom in list order) instead of a row
    float spacing = 0;      ///< points between neighbouring items. [Limit: >= 0]
    float center = 0;       ///< offset of the line's middle along it, from the items' anchor
    std::vector<std::string> items;  ///< child names, in line order

    /// The offset along the line for `child` of this group's object; none when it is not a
    /// listed, active child (it then keeps its own offset).
    std::optional<float> OffsetOf(const GameObject& child) const;

    /// Template keys "vertical", "spacing", "center", "items".
    void Configure(const Json& j);
};

}  // namespace engine
