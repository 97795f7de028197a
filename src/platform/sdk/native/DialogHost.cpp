/*
 * Queues dialog requests and settles them one at a time with a button label from a script, a
 * default or a press. Show only queues; Pump either answers waiting dialogs or moves one into
 * shown_ and draws it, after which the queue stands still until AnswerShown clears shown_. Both
 * routes end in Complete, which runs the completion last, because that may call back into the
 * host.
 */
#include "platform/sdk/native/DialogHost.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/native/AnswerScript.h"
#include "platform/sdk/native/ModalView.h"

namespace engine::native {
namespace {

// The result points into the dialog's own button list, so callers copy the label before they move
// the dialog. It carries the dialog's spelling: "ok" finds "Ok".
const std::string* FindButton(const DialogRequest& dialog, std::string_view label) {
    for (const auto& b : dialog.buttons)
        if (EqualsIgnoreCase(b, label)) return &b;
    return nullptr;
}

std::string ButtonList(const DialogRequest& dialog) {
    std::string out;
    for (const auto& b : dialog.buttons) out += (out.empty() ? "\"" : ", \"") + b + "\"";
    return out;
}

const char* SourceName(AnswerSource source) {
    switch (source) {
        case AnswerSource::Script: return "scripted";
        case AnswerSource::Default: return "default";
        case AnswerSource::Player: return "pressed";
    }
    return "?";
}

}  // namespace

DialogHost::DialogHost(World& world, AnswerScript& answers) : world_(world), answers_(answers) {}

DialogHost::~DialogHost() {
    // The view's press callback holds this host, so the view must not outlive it.
    if (GameObject* view = view_.get()) world_.Destroy(view);
}

void DialogHost::Show(DialogRequest dialog) {
    if (dialog.buttons.empty()) dialog.buttons.push_back("Ok");
    queue_.push_back(std::move(dialog));
}

std::optional<std::string> DialogHost::ScriptedAnswer(const DialogRequest& dialog) {
    // Taking removes the answer from the script even if it fits no button, so a wrong one is not
    // tried again on the next dialog.
    const auto answer = answers_.TakeDialogAnswer(dialog.kind);
    if (!answer) return std::nullopt;
    if (const std::string* button = FindButton(dialog, *answer)) return *button;
    Log::Warning("Native dialog \"" + dialog.title + "\": the scripted answer \"" + *answer +
                 "\" names none of its buttons (" + ButtonList(dialog) + "); answer dropped");
    refused_.push_back(*answer);
    return std::nullopt;
}

void DialogHost::Pump() {
    if (shown_) {
        // A script may answer a dialog already drawn (a step that runs while it is up).
        if (auto scripted = ScriptedAnswer(*shown_)) {
            AnswerShown(*scripted, AnswerSource::Script);
            return;
        }
        if (!view_) Draw();  // something destroyed the drawn dialog: it still waits for an answer
        return;
    }
    // Only the dialogs waiting now: a completion that shows another dialog is answered next frame.
    for (std::size_t budget = queue_.size(); budget > 0 && !queue_.empty() && !shown_; --budget) {
        DialogRequest dialog = std::move(queue_.front());
        // Popped before it is answered, so a completion that calls Show adds to a queue that no
        // longer holds this dialog.
        queue_.pop_front();
        if (auto scripted = ScriptedAnswer(dialog)) {
            Complete(std::move(dialog), *scripted, AnswerSource::Script);
        } else if (modal) {
            shown_ = std::move(dialog);
            Draw();
        } else {
            const std::string* fallback = FindButton(dialog, dialog.defaultAnswer);
            // A copy, since the next line moves the dialog the label lives in. With buttons "Yes"
            // and "No", a default of "Later" gives "Yes".
            const std::string button = fallback ? *fallback : dialog.buttons.front();
            Complete(std::move(dialog), button, AnswerSource::Default);
        }
    }
}

bool DialogHost::Press(std::string_view label) { return AnswerShown(label, AnswerSource::Player); }

bool DialogHost::AnswerShown(std::string_view label, AnswerSource source) {
    if (!shown_) return false;
    const std::string* button = FindButton(*shown_, label);
    if (!button) return false;
    // Copied because the label belongs to shown_, which is emptied below.
    const std::string pressed = *button;
    if (GameObject* view = view_.get()) world_.Destroy(view);
    view_.reset();
    DialogRequest dialog = std::move(*shown_);
    // Moving the content out leaves the optional engaged, so it needs this reset. It comes before
    // Complete so that a Press from the completion cannot answer the same dialog twice.
    shown_.reset();
    Complete(std::move(dialog), pressed, source);
    return true;
}

void DialogHost::Draw() {
    view_ = &ModalView::BuildDialog(world_, *shown_, [this](const std::string& label) { Press(label); });
}

void DialogHost::Complete(DialogRequest dialog, const std::string& button, AnswerSource source) {
    Log::Info("Native dialog \"" + dialog.title + "\": \"" + button + "\" (" + SourceName(source) + ")");
    // Recorded before the completion runs, so answers given from inside it are listed after this
    // one.
    answered_.push_back({dialog.title, button, source});
    if (dialog.completion) dialog.completion(button);
}

}  // namespace engine::native
