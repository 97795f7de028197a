/*
 * Holds an on/off state; Click goes through SetIsOn and so notifies listeners, while Configure
 * writes the state silently.
 */
#include "platform/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Stored first, so listeners calling isOn() see the new state.
    isOn_ = on;
    onValueChanged.Invoke(isOn_);
}

bool Toggle::Click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::Configure(const Json& j) {
    Widget::Configure(j);
    Read(j, "isOn", isOn_);
    Read(j, "interactable", interactable);
    Read(j, "color", color);
}

}  // namespace engine
