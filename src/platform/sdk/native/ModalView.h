#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::native {

struct DialogRequest;

/// Builds native dialogs and notices as widgets of the retained UI model, so the window draws
/// them like any screen and a headless test can find, read and press them.
///
/// A dialog is a root object "NativeDialog" (kept across scene loads): a full-screen dimming
/// Image that takes every press meant for the game behind it, holding "Panel" with the Texts
/// "Title" and "Message" and the Buttons "Button1" ... "ButtonN", each labelled by a child Text
/// "Label". Up to two short labels sit side by side at the bottom; more are stacked.
/// A notice is a root object "NativeToast": a dark strip at the bottom of the screen with one
/// Text "Label"; it takes no presses.
class ModalView {
public:
    static constexpr const char* kDialogName = "NativeDialog";
    static constexpr const char* kToastName = "NativeToast";

    /// The dialog's widgets; each button calls `onPress` with its label.
    static GameObject& BuildDialog(World& world, const DialogRequest& dialog,
                                   std::function<void(const std::string&)> onPress);
    static GameObject& BuildToast(World& world, const std::string& text);
};

}  // namespace engine::native
