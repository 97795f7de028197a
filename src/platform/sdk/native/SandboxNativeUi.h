#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/sdk/native/NativeUi.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::native {

class AnswerScript;
class Clipboard;
class DialogHost;
struct SandboxConfig;

/// The desktop sandbox of the system UI.
/// - Alerts go to the DialogHost (drawn in the window, answered headless).
/// - The share sheet copies the text and the link, one line after the other, to the clipboard
///   and says so: a notice at the bottom of the window for `kNoticeSeconds`, and a log line.
///   It ends Completed, or as the script (headless also the configuration) says: Closed and
///   Failed copy nothing. A clipboard that refuses the text ends it Failed.
/// - The review prompt is a small dialog ("Rate" / "Not Now"); nothing is sent anywhere.
/// - Quit asks the application to quit (Application::RequestQuit).
class SandboxNativeUi : public NativeUi {
public:
    using Clock = std::function<double()>;
    static constexpr double kNoticeSeconds = 3;

    SandboxNativeUi(World& world, DialogHost& dialogs, AnswerScript& answers, Clipboard& clipboard,
                    const SandboxConfig& config, Clock clock);
    ~SandboxNativeUi() override;
    SandboxNativeUi(const SandboxNativeUi&) = delete;
    SandboxNativeUi& operator=(const SandboxNativeUi&) = delete;

    void ShowAlert(std::string title, std::string message, std::vector<std::string> buttons,
                   std::function<void(const std::string&)> completion = {}) override;
    void ShowShareSheet(std::string text, std::string url, std::function<void(ShareResult)> completion = {}) override;
    void ShowReviewPrompt() override;
    void Quit() override;

    /// Once a frame: share completions, and the notice taken down when its time is up.
    void Pump();

    /// Answers of the review prompt so far ("Rate" or "Not Now").
    const std::vector<std::string>& reviewAnswers() const { return reviewAnswers_; }
    /// Whether the share notice is up.
    bool noticeShown() const { return notice_.IsAlive(); }

private:
    void ShowNotice(const std::string& text);

    World& world_;
    DialogHost& dialogs_;
    AnswerScript& answers_;
    Clipboard& clipboard_;
    const SandboxConfig& config_;
    Clock clock_;
    std::deque<std::function<void()>> completions_;
    Ref<GameObject> notice_;
    double noticeUntil_ = 0;
    std::vector<std::string> reviewAnswers_;
};

}  // namespace engine::native
