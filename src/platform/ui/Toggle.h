#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/Widget.h"

namespace engine {

/// A check box. Listeners hear the new state only when it changes.
class Toggle : public Widget {
public:
    bool interactable = true;
    Color color{1, 1, 1, 1};

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    /// What the window does on a click: flips the state when interactable, enabled and on an
    /// active object. Returns whether it flipped.
    bool Click();

    void AddListener(const void* id, UiEvent<bool>::Listener fn) { onValueChanged.AddListener(id, std::move(fn)); }
    void RemoveListener(const void* id) { onValueChanged.RemoveListener(id); }
    void RemoveAllListeners() { onValueChanged.RemoveAllListeners(); }

    /// Template keys: Widget's, plus "isOn", "interactable", "color".
    void Configure(const Json& j);

private:
    bool isOn_ = true;
    UiEvent<bool> onValueChanged;
};

}  // namespace engine
