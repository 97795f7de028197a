/*
 * Passes alerts and the review prompt to the dialog host as requests, and settles share sheets on
 * the spot through the clipboard. The outcome of a share is decided at once, but its completion
 * waits in a queue that Pump empties, so callers hear back after ShowShareSheet has returned. Pump
 * also removes the one toast that confirms a copy, which makes a regular call to it necessary.
 */
#include "platform/sdk/native/SandboxNativeUi.h"

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/native/AnswerScript.h"
#include "platform/sdk/native/Clipboard.h"
#include "platform/sdk/native/DialogHost.h"
#include "platform/sdk/native/ModalView.h"
#include "platform/sdk/native/SandboxConfig.h"

namespace engine::native {

SandboxNativeUi::SandboxNativeUi(World& world, DialogHost& dialogs, AnswerScript& answers, Clipboard& clipboard,
                                 const SandboxConfig& config, Clock clock)
    : world_(world),
      dialogs_(dialogs),
      answers_(answers),
      clipboard_(clipboard),
      config_(config),
      clock_(std::move(clock)) {}

// The toast belongs to the world, so one still showing has to be destroyed here, while the world
// still exists.
SandboxNativeUi::~SandboxNativeUi() {
    if (GameObject* notice = notice_.get()) world_.Destroy(notice);
}

void SandboxNativeUi::ShowAlert(std::string title, std::string message, std::vector<std::string> buttons,
                                std::function<void(const std::string&)> completion) {
    DialogRequest dialog;
    dialog.kind = DialogKind::Alert;
    dialog.title = std::move(title);
    dialog.message = std::move(message);
    dialog.buttons = std::move(buttons);
    dialog.defaultAnswer = config_.alertAnswer;
    dialog.completion = std::move(completion);
    dialogs_.Show(std::move(dialog));
}

// A scripted result wins in both modes; the configured shareResult counts only when there is no
// modal view.
void SandboxNativeUi::ShowShareSheet(std::string text, std::string url, std::function<void(ShareResult)> completion) {
    // In the window the player has no sheet to close: it copies, unless a script says otherwise.
    ShareResult result = answers_.TakeShareResult().value_or(dialogs_.modal ? ShareResult::Completed
                                                                            : config_.shareResult);
    if (result == ShareResult::Completed) {
        // An empty url adds no trailing line break: "Hi" stays "Hi", while "Hi" with a link
        // becomes two lines.
        const std::string shared = url.empty() ? text : text + "\n" + url;
        if (clipboard_.SetText(shared)) {
            Log::Info("Share: copied the text and the link to the clipboard");
            if (dialogs_.modal) ShowNotice("Copied to the clipboard:\n" + shared);
        } else {
            Log::Warning("Share: the clipboard refused the text");
            // Changed before the completion captures it below, so the caller is told Failed.
            result = ShareResult::Failed;
        }
    } else {
        Log::Info(std::string("Share: ") + std::string(ShareResultWord(result)) + "; nothing copied");
    }
    if (completion) completions_.push_back([completion = std::move(completion), result] { completion(result); });
}

void SandboxNativeUi::ShowReviewPrompt() {
    DialogRequest dialog;
    dialog.kind = DialogKind::Review;
    dialog.title = "Enjoying " + Application::productName() + "?";
    dialog.message = "Tap Rate to rate it on the store.\n(Sandbox: nothing is sent.)";
    dialog.buttons = {"Rate", "Not Now"};
    dialog.defaultAnswer = config_.reviewAnswer;
    // Answers are only recorded, in the order given; nothing else here depends on them.
    dialog.completion = [this](const std::string& button) { reviewAnswers_.push_back(button); };
    dialogs_.Show(std::move(dialog));
}

void SandboxNativeUi::Quit() {
    Log::Info("Native services: quit requested");
    Application::RequestQuit();
}

void SandboxNativeUi::Pump() {
    std::deque<std::function<void()>> now;
    // Swapping first keeps the loop valid when a completion opens another share sheet: the new
    // entry lands in completions_ and runs at the next Pump.
    now.swap(completions_);
    for (auto& complete : now) complete();
    if (notice_ && clock_() >= noticeUntil_) {
        world_.Destroy(notice_.get());
        notice_.reset();
    }
}

void SandboxNativeUi::ShowNotice(const std::string& text) {
    // At most one toast exists; a new one replaces the old and starts its full time again.
    if (GameObject* old = notice_.get()) world_.Destroy(old);
    notice_ = &ModalView::BuildToast(world_, text);
    noticeUntil_ = clock_() + kNoticeSeconds;
}

}  // namespace engine::native
