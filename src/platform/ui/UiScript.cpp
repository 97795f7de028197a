/*
 * Turns script text into a list of checked steps, so that malformed lines are found before
 * anything runs. ReadFile loads the text, Parse cuts it into numbered lines, and ParseLine turns
 * each into a Step by its first word. Arguments are checked for form and range here; whether a
 * named widget exists is left to the run. The functions share no state: problems travel back
 * through the error string and the problem list.
 */
#include "platform/ui/UiScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/files/Files.h"
#include "platform/input/Keyboard.h"
#include "platform/sdk/native/AnswerScript.h"
#include "platform/ui/DisplayRequests.h"

namespace engine {

namespace {

// Strips '\r' at the end only, so files with CRLF line ends parse like those with LF.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

/// Splits off the first word; `rest` is what follows, trimmed.
std::string_view FirstWord(std::string_view s, std::string_view& rest) {
    // For "slide Volume 0.5" the word is "slide" and `rest` is "Volume 0.5". With no blank found,
    // substr takes the whole string and `rest` is empty.
    const std::size_t end = s.find_first_of(" \t");
    const std::string_view word = s.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : Trim(s.substr(end));
    return word;
}

// The whole string must be a number: "5s" leaves ptr short of the end and is refused, as is an
// empty string. from_chars also reads "inf" and "nan", hence the isfinite test. It ignores the
// locale, so the decimal sign is always a point.
std::optional<double> Number(std::string_view s) {
    double v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

// Has three outcomes: none with `error` set, a Step with an empty source for a line to skip, or a
// filled Step. Parse tells the last two apart by the source, so each real step must set it.
std::optional<UiScript::Step> UiScript::ParseLine(std::string_view raw, std::string& error) {
    if (raw.size() > kMaxLineLength) {
        error = "line longer than " + std::to_string(kMaxLineLength) + " characters";
        return std::nullopt;
    }
    for (const char c : raw)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r') {
            error = "control character in the line";
            return std::nullopt;
        }
    const std::string_view line = Trim(raw);
    Step step;
    if (line.empty() || line.front() == '#') return step;
    step.source = std::string(line);
    std::string_view rest;
    const std::string_view verb = FirstWord(line, rest);
    // Passes `ok` through and writes the message only when it is false, so each verb can test and
    // report in one condition.
    auto needs = [&](bool ok, const char* what) {
        if (!ok) error = std::string(verb) + " needs " + what;
        return ok;
    };
    if (verb == "wait") {
        const std::optional<double> s = Number(rest);
        // The range test reads *s only after s is known to hold a value. The limit is spelled out
        // in the message and must be changed together with kMaxWaitSeconds.
        if (!needs(s && *s >= 0 && *s <= kMaxWaitSeconds, "a number of seconds from 0 to 3600")) return std::nullopt;
        step.verb = Verb::Wait;
        step.number = *s;
    } else if (verb == "press" || verb == "expect" || verb == "expect-none") {
        if (!needs(!rest.empty(), "a widget name or path")) return std::nullopt;
        step.verb = verb == "press" ? Verb::Press : verb == "expect" ? Verb::Expect : Verb::ExpectNone;
        step.name = std::string(rest);
    } else if (verb == "key") {
        if (!needs(!rest.empty(), "a key name such as Escape, Tab or Shift+Tab")) return std::nullopt;
        // Cuts at each '+': "Shift+Tab" gives "Shift", then "Tab", where no '+' is left and the
        // loop ends. The order is kept, because the runner presses the keys down in it.
        for (std::string_view left = rest; ;) {
            const std::size_t plus = left.find('+');
            const std::string_view name = left.substr(0, plus);
            const std::optional<Key> key = KeyNamed(name);
            if (!key) {
                error = "key needs key names (" + std::string(name) + " is none)";
                return std::nullopt;
            }
            step.keys.push_back(static_cast<int>(*key));
            if (plus == std::string_view::npos) break;
            left = left.substr(plus + 1);
        }
        step.verb = Verb::Key;
    } else if (verb == "expect-focus") {
        if (!needs(!rest.empty(), "a widget name or path")) return std::nullopt;
        step.verb = Verb::ExpectFocus;
        step.name = std::string(rest);
    } else if (verb == "press-text") {
        if (!needs(!rest.empty(), "a label text")) return std::nullopt;
        step.verb = Verb::PressText;
        step.name = std::string(rest);
    } else if (verb == "slide") {
        std::string_view value;
        // The name ends at the first blank, so a slider whose name has a space cannot be given
        // here, while press takes the whole rest of the line as its name.
        const std::string_view name = FirstWord(rest, value);
        const std::optional<double> v = Number(value);
        if (!needs(!name.empty() && v, "a slider name and a number")) return std::nullopt;
        step.verb = Verb::Slide;
        step.name = std::string(name);
        step.number = *v;
    } else if (verb == "expect-text") {
        std::string_view text;
        const std::string_view name = FirstWord(rest, text);
        if (!needs(!name.empty() && !text.empty(), "a widget name and a text")) return std::nullopt;
        step.verb = Verb::ExpectText;
        step.name = std::string(name);
        step.text = std::string(text);
    } else if (verb == "autopilot") {
        if (!needs(rest == "on" || rest == "off", "on or off")) return std::nullopt;
        step.verb = Verb::Autopilot;
        step.on = rest == "on";
    } else if (verb == "dump") {
        if (!needs(rest.empty(), "nothing after it")) return std::nullopt;
        step.verb = Verb::Dump;
    } else if (verb == "resize") {
        int w = 0, h = 0;
        char x = 0, rest2 = 0;
        const std::string size(rest);
        // The fourth conversion catches trailing characters: "1280x720" fills three fields and
        // passes, "1280x720p" fills four and is refused. The copy into a std::string gives sscanf
        // the terminating zero that a string_view lacks.
        const bool ok = std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &rest2) == 3 && (x == 'x' || x == 'X') &&
                        w >= DisplayRequests::kMinWidth && w <= DisplayRequests::kMaxWidth &&
                        h >= DisplayRequests::kMinHeight && h <= DisplayRequests::kMaxHeight;
        if (!needs(ok, "WxH, from 320x240 to 7680x4320")) return std::nullopt;
        step.verb = Verb::Resize;
        step.width = w;
        step.height = h;
    } else if (verb == "fullscreen") {
        if (!needs(rest == "on" || rest == "off", "on or off")) return std::nullopt;
        step.verb = Verb::Fullscreen;
        step.on = rest == "on";
    } else if (verb == "screenshot") {
        // Blanks, dots and slashes are refused, so the name can hold neither a folder nor an
        // extension. The cast to unsigned char is needed because isalnum is undefined for negative
        // values.
        const bool ok = !rest.empty() && rest.size() <= 100 && std::all_of(rest.begin(), rest.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        });
        if (!needs(ok, "a name of letters, digits, '-' and '_' (at most 100)")) return std::nullopt;
        step.verb = Verb::Screenshot;
        step.name = std::string(rest);
    } else if (native::AnswerScript::IsAnswerVerb(verb)) {
        native::AnswerScript check;  // the answer line is checked now, queued when its step runs
        if (!check.ParseLine(line, error)) return std::nullopt;
        step.verb = Verb::Answer;
        // The whole line is kept, verb included, because the runner hands it to the same kind of
        // parser again.
        step.name = std::string(line);
    } else {
        error = "unknown step \"" + std::string(verb) + "\"";
        return std::nullopt;
    }
    return step;
}

// Goes on after a refused line, so one call reports every problem. `problems` should be empty on
// entry: entries already in it also make the result none.
std::optional<std::vector<UiScript::Step>> UiScript::Parse(std::string_view text, std::vector<Problem>& problems) {
    std::vector<Step> steps;
    int number = 0;
    std::size_t begin = 0;
    // The test is <= so that an empty text, or the end after a final newline, still counts as one
    // blank line. ParseLine gives that line an empty source and it adds no step.
    while (begin <= text.size()) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        ++number;
        std::string error;
        std::optional<Step> step = ParseLine(text.substr(begin, end - begin), error);
        if (!step) problems.push_back({number, error});
        else if (!step->source.empty()) {
            // Blank and comment lines are counted too, so the number matches what an editor shows.
            step->line = number;
            steps.push_back(std::move(*step));
        }
        if (end == text.size()) break;
        begin = end + 1;
    }
    if (!problems.empty()) return std::nullopt;
    return steps;
}

std::optional<std::string> UiScript::ReadFile(const std::string& path, std::string& error) {
    // Read as the save file is: never waiting on a FIFO or device, never more than the cap.
    Files::ReadResult read = Files::Read(path, kMaxFileBytes);
    // The content is moved out only on Ok; the other cases set `error` and fall through to the
    // shared return of none. The "1 MiB" in the message stands for kMaxFileBytes, 1 << 20.
    switch (read.status) {
        case Files::ReadStatus::Ok: return std::move(read.content);
        case Files::ReadStatus::TooLarge: error = path + " is larger than 1 MiB"; break;
        case Files::ReadStatus::NotRegular: error = path + " is not a regular file (a FIFO, device or folder)"; break;
        default: error = "cannot read " + path; break;
    }
    return std::nullopt;
}

}  // namespace engine
