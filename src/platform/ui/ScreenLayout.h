#pragma once

#include <vector>

#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {

class GameObject;
class Widget;
class World;

/// Computes widget rectangles in screen pixels (origin bottom-left, y up) for a given screen
/// size, without a window, so layouts are testable headless.
class ScreenLayout {
public:
    /// The rectangle of `widget` inside `parent` (see Widget for the rule).
    static Rect Place(const Widget& widget, Rect parent);
    /// The rectangle of `widget` on a screen of `screenSize` pixels, through its ancestors.
    static Rect RectOf(const Widget& widget, Vector2 screenSize);
    /// The first widget on the nearest ancestor of `object` (excluding itself), or nullptr.
    static const Widget* ParentWidget(const GameObject& object);

    struct Placed {
        Widget* widget;
        Rect rect;
    };
    /// Every enabled widget on an active object, in drawing order (root objects by their
    /// sortingOrder, in creation order within one order, each followed by its children
    /// depth-first; widgets of one object in component order), with its rectangle. Later
    /// entries are drawn over earlier ones.
    static std::vector<Placed> Collect(const World& world, Vector2 screenSize);
};

}  // namespace engine
