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

struct LinksState {
    bool launch = false;
    std::string opener = "xdg-open";
    std::vector<std::string> opened;
    std::vector<pid_t> running;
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

void ReapFinished(LinksState& s) {
    std::erase_if(s.running, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool Launch(LinksState& s, const std::string& url) {
    std::string program = s.opener;
    std::string argument = url;
    std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Log::Warning("Links: cannot start " + program + ": " + std::strerror(error));
        return false;
    }
    s.running.push_back(pid);
    return true;
}

}  // namespace

bool Links::IsAllowed(std::string_view url) {
    if (url.empty() || HasUnsafeCharacter(url)) return false;
    return IsWebLink(url) || IsStoreLink(url);
}

bool Links::OpenURL(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("Links: refused to open \"" + Printable(url) + "\" (only http, https and store links are opened)");
        return false;
    }
    LinksState& s = State();
    ReapFinished(s);
    s.opened.push_back(url);
    if (!s.launch) {
        Log::Info("Links: recorded (launching is off) " + url);
        return true;
    }
    if (!Launch(s, url)) return false;
    Log::Info("Links: opened " + url);
    return true;
}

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

void Links::WaitForOpeners() {
    for (pid_t pid : State().running) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
    }
    State().running.clear();
}

}  // namespace engine
