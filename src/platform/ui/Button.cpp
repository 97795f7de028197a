/*
 * Runs click listeners only while the button can take a click, and reads its settings from a
 * template.
 */
#include "platform/ui/Button.h"

namespace engine {

bool Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

void Button::Configure(const Json& j) {
    Widget::Configure(j);
    Read(j, "interactable", interactable);
    Read(j, "color", color);
}

}  // namespace engine
