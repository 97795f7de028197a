#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/input/Keyboard.h"
#include "platform/json/JsonFields.h"

namespace engine {

class Button;

/// A desktop shortcut: when `key` goes down, clicks the first of `buttons` that takes the click
/// (interactable, enabled and shown) and that the pointer could press (nothing drawn over its
/// middle takes the press), as if the pointer had pressed it. A press already taken by another
/// listener (Keyboard::TakeKeyDown: another screen's KeyButton, the focus) clicks nothing. So a key follows whatever the
/// screen currently offers: Escape resumes while the pause dialogue is open, pauses while the
/// pause button shows, and does nothing while a dialogue covers the pause button.
///
/// Template keys: "key" (a Key name such as "Escape") and "buttons" (paths of child objects
/// below this one, separated by '/', tried in order). Paths are looked up at each press, so
/// buttons may come and go.
class KeyButton : public Component {
public:
    Key key = Key::Escape;
    std::vector<std::string> buttons;

    void Configure(const Json& j);

protected:
    void Update() override;

private:
    bool Reachable(Button& button) const;
};

}  // namespace engine
