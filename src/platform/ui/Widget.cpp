#include "platform/ui/Widget.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ui/ScreenLayout.h"

namespace engine {

Rect Widget::ScreenRect() const {
    const Screen& screen = world().Service<Screen>();
    return ScreenLayout::RectOf(*this, {static_cast<float>(screen.width()), static_cast<float>(screen.height())});
}

void Widget::Configure(const Json& j) {
    Read(j, "anchorMin", anchorMin);
    Read(j, "anchorMax", anchorMax);
    Read(j, "offset", offset);
    Read(j, "size", size);
    Read(j, "pivot", pivot);
    Read(j, "raycastTarget", raycastTarget);
    Read(j, "sortingOrder", sortingOrder);
}

}  // namespace engine
