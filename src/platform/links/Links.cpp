/*
 * Checks addresses, records the accepted ones and, while launching is on, starts a child process
 * for each. OpenURL keeps a fixed order: refuse, reap finished children, record, launch. A child's
 * exit status arrives later, so Poll, WaitForOpeners and the next OpenURL collect it through
 * ReapFinished, which runs the handlers of failed openers. The switch, program name, record and
 * running children live in one process-wide state that takes no lock.
 */
#include "platform/links/Links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

extern char** environ;

namespace engine {
namespace {

// A started child that is still to be reaped. Its entry must stay until waitpid has collected it,
// or the child would linger as a zombie.
struct Opener {
    pid_t pid = 0;
    std::function<void()> onFailed;
};

struct LinksState {
    bool launch = false;
    std::string opener = "xdg-open";
    std::vector<std::string> opened;
    std::vector<Opener> running;
};

LinksState& State() {
    static LinksState s;
    return s;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

bool HasUnsafeCharacter(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char c) {
        // Without this cast, bytes of UTF-8 text from 0x80 up would be negative where char is
        // signed, and so count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

/// A web address needs a host: "https://" followed by at least one character that does not
/// start the path, query or fragment.
bool IsWebLink(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (!StartsWithNoCase(url, scheme)) continue;
        const auto rest = url.substr(scheme.size());
        return !rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#';
    }
    return false;
}

bool IsStoreLink(std::string_view url) {
    for (std::string_view scheme : {"itms-apps:", "market:", "amzn:"})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

/// The address as it can be shown in one log line: control characters as \xNN.
std::string Printable(std::string_view url) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            out += "\\x";
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0x0f]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Death by a signal counts as failure too, though it leaves no exit code; the log then shows -1.
bool Failed(int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }

/// Reaps the openers that have exited (all of them, waiting, with `wait`), then runs the
/// failure handlers of those that failed: a handler may open another link.
void ReapFinished(LinksState& s, bool wait) {
    std::vector<std::function<void()>> failures;
    std::erase_if(s.running, [&](Opener& o) {
        int status = 0;
        pid_t done = 0;
        while ((done = ::waitpid(o.pid, &status, wait ? 0 : WNOHANG)) < 0 && errno == EINTR) {}
        if (done == 0) return false;  // still running
        // A negative result here means the child cannot be waited for: its status is unknown, so
        // the entry goes without a warning or a handler.
        if (done > 0 && Failed(status)) {
            Log::Warning("Links: " + s.opener + " could not open the link (exit status " +
                         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")");
            if (o.onFailed) failures.push_back(std::move(o.onFailed));
        }
        return true;
    });
    // The list is no longer being walked here, so a handler can add to it through OpenURL. This
    // call does not wait for an opener that a handler starts.
    for (auto& f : failures) f();
}

bool Launch(LinksState& s, const std::string& url, std::function<void()> onFailed) {
    std::string program = s.opener;
    std::string argument = url;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error code is the return value, not errno. The strings are copies because the argument
    // list takes writable pointers.
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Warning("Links: cannot start " + program + ": " + std::strerror(error));
        return false;
    }
    s.running.push_back({pid, std::move(onFailed)});
    return true;
}

}  // namespace

bool Links::IsAllowed(std::string_view url) {
    if (url.empty() || HasUnsafeCharacter(url)) return false;
    return IsWebLink(url) || IsStoreLink(url);
}

bool Links::OpenURL(const std::string& url, std::function<void()> onFailed) {
    if (!IsAllowed(url)) {
        Log::Warning("Links: refused to open \"" + Printable(url) + "\" (only http, https and store links are opened)");
        return false;
    }
    LinksState& s = State();
    // Handlers of earlier links may run here, and a link they open is recorded before this one.
    ReapFinished(s, false);
    // Recorded before the launch, so a link whose opener cannot be started stays in the record.
    s.opened.push_back(url);
    if (!s.launch) {
        Log::Info("Links: recorded (launching is off) " + url);
        return true;
    }
    if (!Launch(s, url, std::move(onFailed))) return false;
    Log::Info("Links: opened " + url);
    return true;
}

// Works byte by byte: a space becomes %20, and a two-byte UTF-8 letter becomes two escapes, such
// as %C3%A9.
std::string Links::EncodeComponent(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0x0f]);
        }
    }
    return out;
}

void Links::SetLaunchEnabled(bool enabled) { State().launch = enabled; }
bool Links::LaunchEnabled() { return State().launch; }
void Links::SetOpener(std::string program) { State().opener = std::move(program); }
const std::vector<std::string>& Links::Opened() { return State().opened; }
void Links::ClearRecord() { State().opened.clear(); }

void Links::Poll() { ReapFinished(State(), false); }

void Links::WaitForOpeners() { ReapFinished(State(), true); }

}  // namespace engine
