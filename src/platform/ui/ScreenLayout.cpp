/*
 * Turns anchors, offsets and sizes into rectangles. Place solves one widget against a given parent
 * rectangle. RectOf finds that parent by recursing up through the ancestors, while Collect walks
 * down from the sorted roots and hands each rectangle on to the children. Both routes must choose
 * the same parent, the first widget on the nearest ancestor that has one, or a single lookup would
 * disagree with the collected list.
 */
#include "platform/ui/ScreenLayout.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Widget.h"

namespace engine {

Rect ScreenLayout::Place(const Widget& w, Rect parent) {
    Vector2 offset = w.offset;
    // A LayoutGroup on the direct parent replaces the offset along its own axis; the other axis
    // keeps the widget's offset.
    if (const GameObject* up = w.gameObject().parent())
        if (const auto* group = up->GetComponent<LayoutGroup>())
            if (const std::optional<float> along = group->OffsetOf(w.gameObject()))
                (group->vertical ? offset.y : offset.x) = *along;
    // With equal anchors the box has no size and `size` is the full extent; with spread anchors
    // `size` is added to the box. Example: in a 1280 x 720 parent, anchors and pivot at 0.5 and
    // size 200 x 50 put the pivot at (640, 360) and the corner at (540, 335).
    const float boxMinX = parent.x + w.anchorMin.x * parent.width;
    const float boxMinY = parent.y + w.anchorMin.y * parent.height;
    const float boxW = (w.anchorMax.x - w.anchorMin.x) * parent.width;
    const float boxH = (w.anchorMax.y - w.anchorMin.y) * parent.height;
    const float width = boxW + w.size.x;
    const float height = boxH + w.size.y;
    const float pivotX = boxMinX + boxW * w.pivot.x + offset.x;
    const float pivotY = boxMinY + boxH * w.pivot.y + offset.y;
    return {pivotX - width * w.pivot.x, pivotY - height * w.pivot.y, width, height};
}

const Widget* ScreenLayout::ParentWidget(const GameObject& object) {
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (const Widget* w = o->GetComponent<Widget>()) return w;
    return nullptr;
}

Rect ScreenLayout::RectOf(const Widget& widget, Vector2 screenSize) {
    const Widget* parent = ScreenLayout::ParentWidget(widget.gameObject());
    const Rect parentRect = parent ? RectOf(*parent, screenSize) : Rect{0, 0, screenSize.x, screenSize.y};
    return Place(widget, parentRect);
}

namespace {

void CollectFrom(GameObject& o, Rect parentRect, Vector2 screen, std::vector<ScreenLayout::Placed>& out) {
    // Returning here drops the whole subtree, not just this object.
    if (!o.activeInHierarchy()) return;
    // An object without widgets passes its parent's rectangle through unchanged.
    Rect childParent = parentRect;
    bool first = true;
    for (Widget* w : o.GetComponents<Widget>()) {
        const Rect r = ScreenLayout::Place(*w, parentRect);
        if (first) childParent = r;  // children sit in the object's first widget, enabled or not
        first = false;
        if (w->isActiveAndEnabled()) out.push_back({w, r});
    }
    for (GameObject* child : o.children()) CollectFrom(*child, childParent, screen, out);
}

// Only the root's first widget decides the order; a root without one sorts as 0.
int SortingOrderOf(const GameObject& root) {
    const Widget* w = root.GetComponent<Widget>();
    return w ? w->sortingOrder : 0;
}

}  // namespace

std::vector<ScreenLayout::Placed> ScreenLayout::Collect(const World& world, Vector2 screenSize) {
    std::vector<GameObject*> roots;
    // Objects with a parent are left out here because CollectFrom reaches them through their root.
    for (const auto& o : world.objects())
        if (o->IsAlive() && !o->parent()) roots.push_back(o.get());
    std::stable_sort(roots.begin(), roots.end(),
                     [](const GameObject* a, const GameObject* b) { return SortingOrderOf(*a) < SortingOrderOf(*b); });
    std::vector<Placed> out;
    const Rect screen{0, 0, screenSize.x, screenSize.y};
    for (GameObject* o : roots) CollectFrom(*o, screen, screenSize, out);
    return out;
}

}  // namespace engine
