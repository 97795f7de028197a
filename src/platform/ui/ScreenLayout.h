#pragma once

#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {

class GameObject;
class Widget;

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
};

}  // namespace engine
