#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/native/NativeEnums.h"

namespace engine::native {

/// A native dialog with one or several buttons, as the platform shows it over the game.
struct DialogRequest {
    /// Which queue of scripted answers applies.
    DialogKind kind = DialogKind::Alert;
    std::string title;
    std::string message;
    /// Button labels, left to right (top to bottom when stacked). An empty list gets "Ok".
    std::vector<std::string> buttons;
    /// The button taken when nobody is at the window and no answer is scripted; the first
    /// button when empty or not among `buttons`.
    std::string defaultAnswer;
    /// Called once with the label of the button pressed, on the main thread during a frame.
    /// May be empty. It may show another dialog.
    std::function<void(const std::string& button)> completion;
};

}  // namespace engine::native
