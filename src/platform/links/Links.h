#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Opens links in the desktop's opener (xdg-open by default).
///
/// Only web addresses (http:, https: with a host) and the app-store schemes itms-apps:, market:
/// and amzn: are accepted; anything else (file:, javascript:, relative paths, text with spaces
/// or control characters) is refused and logged as a warning. The address is handed to the
/// opener as its single argument through posix_spawnp, never through a shell, so no character
/// of it is interpreted.
///
/// Launching is off until the windowed app turns it on: tests and headless runs only record
/// the accepted links. Main thread only.
class Links {
public:
    Links() = delete;

    /// Hands `url` to the opener (when launching is on) and records it, with one log line
    /// ("Links: opened <url>", or "Links: recorded (launching is off) <url>" headless, so a run
    /// from outside sees which link a tap opened). Returns whether the link was accepted and,
    /// when launching is on, the opener could be started.
    ///
    /// An opener that starts may still find nothing to open the link with (xdg-open with no
    /// browser exits with a failure): `onFailed`, when given, runs on the main thread when the
    /// opener exits with a failure, seen by Poll (or WaitForOpeners). It does not run when
    /// OpenURL itself returns false: the caller already knows.
    static bool OpenURL(const std::string& url, std::function<void()> onFailed = {});
    /// Reaps the openers that have exited and runs the onFailed of each that failed. The window
    /// calls it once a frame.
    static void Poll();

    /// Whether `url` is a link OpenURL accepts.
    static bool IsAllowed(std::string_view url);

    /// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~), for a
    /// value placed in a link's path segment or query.
    static std::string EncodeComponent(std::string_view text);

    /// Off by default. The windowed app turns it on; tests and headless runs leave it off.
    static void SetLaunchEnabled(bool enabled);
    static bool LaunchEnabled();
    /// The program started with the link as its one argument; looked up in PATH. Default
    /// "xdg-open".
    static void SetOpener(std::string program);

    /// Accepted links in the order they were opened (launched or not).
    static const std::vector<std::string>& Opened();
    static void ClearRecord();
    /// Waits for every opener started so far to exit and runs the onFailed of each that failed
    /// (tests). Finished openers are otherwise reaped by Poll or the next OpenURL.
    static void WaitForOpeners();
};

}  // namespace engine
