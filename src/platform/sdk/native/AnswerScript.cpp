/*
 * Turns lines of text into queued answers for dialogs, shares, restores, notifications and
 * refunds. LoadFile reads a file for Parse, which splits the text and passes it line by line to
 * ParseLine; that checks a line and adds at most one answer to the queue of its verb. The Take
 * methods remove from the front of one queue, so answers of one kind come out in the order
 * written, however the kinds are mixed. An empty result means that no answer of that kind is left.
 */
#include "platform/sdk/native/AnswerScript.h"

#include <array>
#include <utility>

#include "platform/core/Log.h"
#include "platform/files/Files.h"
#include "platform/sdk/native/FieldReader.h"

namespace engine::native {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

/// The line without its comment: from a '#' that starts the line or follows a blank.
std::string_view StripComment(std::string_view line) {
    // A '#' inside a word is kept: "answer Level#3" stays whole, while "answer Level #3" is cut to
    // "answer Level " and trimmed later.
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) return line.substr(0, i);
    return line;
}

constexpr std::array<std::pair<NotificationSimulation, std::string_view>, 3> kNotificationWords{{
    {NotificationSimulation::LaunchLocal, "launch-local"},
    {NotificationSimulation::LaunchRemote, "launch-remote"},
    {NotificationSimulation::ReceiveRemote, "receive-remote"},
}};

template <class T>
std::optional<T> Pop(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    // The value is moved out first, since pop_front destroys the element.
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

bool AnswerScript::IsAnswerVerb(std::string_view verb) {
    // Verbs match exactly, case included. This list and the branches of ParseLine must agree: its
    // last branch takes whatever no earlier one claimed, so a verb added only here would be read
    // as a notification.
    for (std::string_view v : {"answer", "purchase", "restore", "share", "review", "notification", "refund"})
        if (verb == v) return true;
    return false;
}

bool AnswerScript::ParseLine(std::string_view raw, std::string& error) {
    // This check and the next look at the raw line, so they apply to comments too.
    if (raw.size() > kMaxLineLength) {
        error = "longer than " + std::to_string(kMaxLineLength) + " characters";
        return false;
    }
    for (char c : raw) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
        // cast lets UTF-8 text pass.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\r') || u == 0x7f) {
            error = "holds control characters";
            return false;
        }
    }
    const std::string_view line = Trim(StripComment(raw));
    // A blank or comment line succeeds without queuing anything, even when the queues are full.
    if (line.empty()) return true;
    // Without a gap the verb is the whole line and the value is empty. "answer  Yes please" gives
    // "answer" and "Yes please": only the blanks around the value are dropped.
    const std::size_t gap = line.find_first_of(" \t");
    const std::string_view verb = line.substr(0, gap);
    const std::string_view rest = gap == std::string_view::npos ? std::string_view{} : Trim(line.substr(gap));
    if (!IsAnswerVerb(verb)) {
        error = "unknown step \"" + std::string(verb) +
                "\" (answer, purchase, restore, share, review, notification, refund)";
        return false;
    }
    if (rest.empty()) {
        error = "\"" + std::string(verb) + "\" needs a value";
        return false;
    }
    // One limit covers all the queues together, and it is tested before the value is examined, so
    // a full script reports this error first.
    if (queued() >= kMaxQueued) {
        error = "more than " + std::to_string(kMaxQueued) + " answers queued";
        return false;
    }
    if (verb == "answer") {
        alerts_.emplace_back(rest);
    } else if (verb == "review") {
        reviews_.emplace_back(rest);
    } else if (verb == "purchase") {
        const auto outcome = ParseOutcome(rest);
        if (!outcome) {
            error = "purchase takes approve, decline, cancel, slow or unverified, not \"" + std::string(rest) + "\"";
            return false;
        }
        // The outcome is stored as the text of its button, so that TakeDialogAnswer can return
        // purchases in the same form as alerts and reviews.
        purchases_.emplace_back(OutcomeButton(*outcome));
    } else if (verb == "refund") {
        if (!FieldReader::IsIdentifier(rest)) {
            error = "refund takes a product identifier, not \"" + std::string(rest) + "\"";
            return false;
        }
        refunds_.emplace_back(rest);
    } else if (verb == "restore") {
        if (!EqualsIgnoreCase(rest, "ok") && !EqualsIgnoreCase(rest, "error")) {
            error = "restore takes ok or error, not \"" + std::string(rest) + "\"";
            return false;
        }
        // The queue holds whether the restore fails: "error" queues true, "ok" false.
        restores_.push_back(EqualsIgnoreCase(rest, "error"));
    } else if (verb == "share") {
        const auto result = ParseShareResult(rest);
        if (!result) {
            error = "share takes completed, closed or failed, not \"" + std::string(rest) + "\"";
            return false;
        }
        shares_.push_back(*result);
    } else {
        for (const auto& [value, word] : kNotificationWords) {
            if (EqualsIgnoreCase(rest, word)) {
                notifications_.push_back(value);
                return true;
            }
        }
        error = "notification takes launch-local, launch-remote or receive-remote, not \"" + std::string(rest) + "\"";
        return false;
    }
    return true;
}

std::vector<AnswerScript::Problem> AnswerScript::Parse(std::string_view text, std::string_view source) {
    std::vector<Problem> problems;
    int number = 0;
    while (!text.empty() || number == 0) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string error;
        if (!ParseLine(line, error)) {
            // Logged before the push, which moves the text out of `error`.
            Log::Warning(std::string(source) + ":" + std::to_string(number) + ": " + error + "; line skipped");
            problems.push_back({number, std::move(error)});
        }
        if (text.empty()) break;
    }
    return problems;
}

bool AnswerScript::LoadFile(const std::filesystem::path& path, std::vector<Problem>* problems) {
    const auto text = Files::ReadAll(path);
    if (!text) {
        Log::Warning("Answers: cannot read " + path.string());
        return false;
    }
    if (text->size() > kMaxFileBytes) {
        Log::Warning("Answers: " + path.string() + " is larger than " + std::to_string(kMaxFileBytes) +
                     " bytes; not read");
        return false;
    }
    auto found = Parse(*text, path.string());
    // Bad lines do not make the load fail: the result is true once the text was parsed, and the
    // good lines stay queued. The caller's list is replaced, not extended, and is left untouched
    // when the file is refused. The queues are not cleared first, so a second file's answers
    // follow those of the first.
    if (problems) *problems = std::move(found);
    return true;
}

std::optional<std::string> AnswerScript::TakeDialogAnswer(DialogKind kind) {
    switch (kind) {
        case DialogKind::Alert: return Pop(alerts_);
        case DialogKind::Purchase: return Pop(purchases_);
        case DialogKind::Review: return Pop(reviews_);
    }
    // Reached only by a value that matches none of the cases.
    return std::nullopt;
}

std::optional<ShareResult> AnswerScript::TakeShareResult() { return Pop(shares_); }
std::optional<bool> AnswerScript::TakeRestoreFails() { return Pop(restores_); }
std::optional<NotificationSimulation> AnswerScript::TakeNotification() { return Pop(notifications_); }
std::optional<std::string> AnswerScript::TakeRefund() { return Pop(refunds_); }

std::size_t AnswerScript::queued() const {
    // A new queue must be added here and in Clear, or the limit in ParseLine would not count it
    // and its answers would outlive a clear.
    return alerts_.size() + purchases_.size() + reviews_.size() + shares_.size() + restores_.size() +
           notifications_.size() + refunds_.size();
}

void AnswerScript::Clear() {
    alerts_.clear();
    purchases_.clear();
    reviews_.clear();
    shares_.clear();
    restores_.clear();
    notifications_.clear();
    refunds_.clear();
}

}  // namespace engine::native
