#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/Widget.h"

namespace engine {

/// A push button. The window calls Click when the pointer releases over it; a test calls Click
/// directly. Its label is a Text on the same object or a child.
class Button : public Widget {
public:
    /// A button that is not interactable ignores clicks and is drawn dimmed.
    bool interactable = true;
    /// Background colour; the window lightens it under the pointer and dims it when not interactable.
    Color color{1, 1, 1, 1};

    void AddListener(const void* id, UiEvent<>::Listener fn) { onClick.AddListener(id, std::move(fn)); }
    void RemoveListener(const void* id) { onClick.RemoveListener(id); }
    void RemoveAllListeners() { onClick.RemoveAllListeners(); }
    std::size_t listenerCount() const { return onClick.listenerCount(); }

    /// Runs the click listeners when the button is interactable, enabled and on an active object;
    /// otherwise does nothing. Returns whether the listeners ran.
    bool Click();

    /// Template keys: Widget's, plus "interactable", "color".
    void Configure(const Json& j);

private:
    UiEvent<> onClick;
};

}  // namespace engine
