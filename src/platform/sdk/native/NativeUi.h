#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/native/NativeEnums.h"

namespace engine::native {

/// The system UI of the native services: alert dialogs, the share sheet, the store's review
/// prompt, and quitting. Completions run on the main thread during a frame.
class NativeUi {
public:
    virtual ~NativeUi() = default;

    /// An alert with one or several buttons (an empty list gets "Ok"); `completion`, when
    /// given, hears the label of the button pressed.
    virtual void ShowAlert(std::string title, std::string message, std::vector<std::string> buttons,
                           std::function<void(const std::string&)> completion = {}) = 0;
    /// Offers `text` and `url` to share; `completion`, when given, hears how the sheet ended.
    virtual void ShowShareSheet(std::string text, std::string url,
                                std::function<void(ShareResult)> completion = {}) = 0;
    /// The store's prompt to rate the game. Stores do not tell the game what the player did.
    virtual void ShowReviewPrompt() = 0;
    /// Asks the application to quit at the end of the frame.
    virtual void Quit() = 0;
};

}  // namespace engine::native
