#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/native/NativeEnums.h"

namespace engine::native {

/// A notification event a script asks the sandbox to raise, as if the system had.
enum class NotificationSimulation { LaunchLocal, LaunchRemote, ReceiveRemote };

/// Answers for the native dialogs and sheets, queued ahead of time: what a player would tap
/// when the game runs with nobody at the window. Each kind has its own queue, taken in order;
/// a dialog with no answer queued shows in the window, or takes the sandbox configuration's
/// answer headless. Format (one step a line, see docs/native-services.md):
///
///   # a comment; blank lines are skipped, and " #" after a word starts a comment too
///   answer Ok                 the next alert: its button labelled "Ok" (ignoring case)
///   purchase approve          the next purchase: approve | decline | cancel | slow | unverified
///   restore ok                the next restore: ok | error
///   share closed              the next share sheet: completed | closed | failed
///   review Not Now            the next review prompt: its button with that label
///   notification launch-local raise an event: launch-local | launch-remote | receive-remote
///   refund tilechase.removeads the store takes back that owned product
///
/// A line that is too long, holds control characters, names an unknown verb or a word outside
/// the list is refused (logged with its line number) and queues nothing; the other lines still
/// count. Parsing never throws. Main thread only.
class AnswerScript {
public:
    static constexpr std::size_t kMaxLineLength = 1000;
    static constexpr std::size_t kMaxQueued = 10000;
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    struct Problem {
        int line = 0;  ///< 1-based
        std::string message;
    };

    /// Queues every good line of `text`; returns the refused ones (each also logged, naming `source`).
    std::vector<Problem> Parse(std::string_view text, std::string_view source);
    /// Parse on the file's content. False (logged) when it cannot be read or is over kMaxFileBytes.
    bool LoadFile(const std::filesystem::path& path, std::vector<Problem>* problems = nullptr);
    /// One line. Blank and comment lines are accepted and queue nothing. False with `error` set
    /// when refused.
    bool ParseLine(std::string_view line, std::string& error);
    /// Whether `verb` is one this script answers (so a larger script runner can hand it the line).
    static bool IsAnswerVerb(std::string_view verb);

    /// The next queued answer of that kind: a button label (for purchases, the label of the
    /// outcome's button, see OutcomeButton).
    std::optional<std::string> TakeDialogAnswer(DialogKind kind);
    std::optional<ShareResult> TakeShareResult();
    /// true: the next restore fails; false: it succeeds.
    std::optional<bool> TakeRestoreFails();
    std::optional<NotificationSimulation> TakeNotification();
    /// The product identifier of the next refund.
    std::optional<std::string> TakeRefund();

    /// Answers still queued, over every kind.
    std::size_t queued() const;
    void Clear();

private:
    std::deque<std::string> alerts_, purchases_, reviews_, refunds_;
    std::deque<ShareResult> shares_;
    std::deque<bool> restores_;
    std::deque<NotificationSimulation> notifications_;
};

}  // namespace engine::native
