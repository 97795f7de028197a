#pragma once

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {

/// Base of every UI widget: where it sits on the screen, laid out as engines lay out UI
/// rectangles. The parent rectangle is the rectangle of the nearest ancestor object that
/// carries a widget, or the whole screen. Screen space: pixels, origin bottom-left, y up.
///
///   anchor box  = parent.min + anchorMin * parent.size .. parent.min + anchorMax * parent.size
///   rect size   = anchor box size + size
///   pivot point = anchor box min + anchor box size * pivot + offset
///   rect min    = pivot point - rect size * pivot
///
/// So with both anchors at one point the widget is `size` pixels big and `offset` moves its
/// pivot away from that point; with anchors spread, `size` grows (or, negative, shrinks) the
/// stretched box. ScreenLayout computes the result.
class Widget : public Component {
public:
    /// Lower-left anchor, fractions of the parent rectangle. [Limit: 0..1, <= anchorMax]
    Vector2 anchorMin{0.5f, 0.5f};
    /// Upper-right anchor, fractions of the parent rectangle. [Limit: 0..1]
    Vector2 anchorMax{0.5f, 0.5f};
    /// Pixels from the anchor box's pivot point to the widget's pivot.
    Vector2 offset;
    /// Pixels added to the anchor box's size (the whole size when both anchors coincide).
    Vector2 size{100.0f, 100.0f};
    /// The point of the widget that `offset` places, fractions of its own size.
    Vector2 pivot{0.5f, 0.5f};
    /// Whether the pointer can hit this widget: a hit widget takes the press from anything
    /// drawn under it (a panel blocks the buttons behind it). Off for decoration.
    bool raycastTarget = true;
    /// Drawing layer of the tree this widget is the root of, as an overlay canvas has: root
    /// objects are drawn in ascending order of their first widget's sortingOrder (objects
    /// without a widget count as 0), in creation order within one order. Only a root object's
    /// first widget is read. Overlays such as test ads use a high order to stay on top of
    /// panels created after them.
    int sortingOrder = 0;

    /// This widget's rectangle on the world's current screen (see Screen).
    Rect ScreenRect() const;

    /// Template keys "anchorMin", "anchorMax", "offset", "size", "pivot" (each [x, y]),
    /// "raycastTarget", "sortingOrder".
    void Configure(const Json& j);
};

}  // namespace engine
