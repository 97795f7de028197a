#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/sdk/native/DialogRequest.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::native {

class AnswerScript;

/// Where the answer of a dialog came from.
enum class AnswerSource { Script, Default, Player };

/// Shows native dialogs one at a time, as the platform does, and answers them.
///
/// Dialogs wait in the order they were shown. Once a frame (Pump) the next one is answered:
///   1. by the next scripted answer of its kind, when that names one of its buttons (an answer
///      naming no button is dropped with a warning and kept in refusedAnswers());
///   2. else, when `modal` is on (the window), it is drawn (ModalView) and waits for a press;
///   3. else by its default answer (headless).
/// A scripted answer queued while a dialog is drawn answers that dialog in the next Pump.
/// Completions run inside Pump or Press, on the main thread. Main thread only.
class DialogHost {
public:
    struct Answered {
        std::string title;
        std::string button;
        AnswerSource source;
    };

    DialogHost(World& world, AnswerScript& answers);
    ~DialogHost();
    DialogHost(const DialogHost&) = delete;
    DialogHost& operator=(const DialogHost&) = delete;

    /// Draw waiting dialogs in the window and wait for the player (on in the window).
    bool modal = false;

    void Show(DialogRequest dialog);
    /// Answers what can be answered now; draws the next dialog when `modal`.
    void Pump();
    /// Presses the button labelled `label` (ignoring case) of the drawn dialog. False when no
    /// dialog is drawn or it has no such button.
    bool Press(std::string_view label);

    /// The dialog drawn in the window, or null.
    const DialogRequest* shown() const { return shown_ ? &*shown_ : nullptr; }
    /// Dialogs not yet answered, the drawn one included.
    std::size_t waiting() const { return queue_.size() + (shown_ ? 1 : 0); }
    /// Every answer so far, in order.
    const std::vector<Answered>& answered() const { return answered_; }
    /// Scripted answers that named no button of their dialog.
    const std::vector<std::string>& refusedAnswers() const { return refused_; }

private:
    std::optional<std::string> ScriptedAnswer(const DialogRequest& dialog);
    bool AnswerShown(std::string_view label, AnswerSource source);
    void Draw();
    void Complete(DialogRequest dialog, const std::string& button, AnswerSource source);

    World& world_;
    AnswerScript& answers_;
    std::deque<DialogRequest> queue_;
    std::optional<DialogRequest> shown_;
    Ref<GameObject> view_;
    std::vector<Answered> answered_;
    std::vector<std::string> refused_;
};

}  // namespace engine::native
