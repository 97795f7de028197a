/*
 * Fills a widget's layout fields from JSON and has ScreenLayout turn them into pixels at the
 * world's current screen size.
 */
#include "platform/ui/Widget.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/resources/AuthoredValues.h"
#include "platform/ui/ScreenLayout.h"

namespace engine {

Rect Widget::ScreenRect() const {
    // The size is asked for on each call, so a resized screen counts at once.
    const Screen& screen = world().Service<Screen>();
    return ScreenLayout::RectOf(*this, {static_cast<float>(screen.width()), static_cast<float>(screen.height())});
}

void Widget::Configure(const Json& j) {
    // Anchors and pivot are shares of the parent's rectangle; offsets and sizes reference pixels.
    AuthoredValues::Read(j, "anchorMin", anchorMin, {-10, 10});
    // An anchor may lie outside the parent: 1.5 on a parent 200 pixels wide is 300 pixels from its
    // left edge.
    AuthoredValues::Read(j, "anchorMax", anchorMax, {-10, 10});
    AuthoredValues::Read(j, "offset", offset, {-100000, 100000});
    AuthoredValues::Read(j, "size", size, {-100000, 100000});
    AuthoredValues::Read(j, "pivot", pivot, {-10, 10});
    Read(j, "raycastTarget", raycastTarget);
    AuthoredValues::Read(j, "sortingOrder", sortingOrder, {-32768, 32767});
}

}  // namespace engine
