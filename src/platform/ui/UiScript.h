#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A UI script: steps that drive the game from outside, one a line, for tests and for checking
/// the whole game headless or in the window (see docs/ui-scripts.md).
///
///   # comment            blank lines and lines starting with '#' are skipped
///   wait SECONDS         real seconds (at the fixed frame time headless)
///   press NAME           press the visible, interactable widget with that object name or path
///   press-text TEXT      press the visible button whose label reads TEXT (ignoring case)
///   slide NAME VALUE     drag the slider NAME to VALUE through the pointer
///   expect NAME          the widget NAME is visible
///   expect-none NAME     no visible widget is named NAME
///   expect-text NAME TEXT  the text of NAME (a button: its label) reads TEXT
///   answer BUTTON        answer the next alert with BUTTON (also: purchase, restore, share,
///                        review, notification lines of the native answer script)
///   key NAME             tap a key (Keyboard's names: "Escape", "Tab"); "Shift+Tab" holds
///                        the keys before the last one while it is tapped
///   expect-focus NAME    the keyboard focus is on the widget NAME
///   autopilot on|off     the bot plays the player's side
///   dump                 one JSON line per visible widget
///   resize WxH           the window becomes W x H points (headless: the screen's canvas)
///   screenshot NAME      the window writes its next frame as NAME-WxH.png
///   fullscreen on|off    the window goes fullscreen on the desktop, or back to its window
class UiScript {
public:
    static constexpr std::size_t kMaxLineLength = 1000;
    static constexpr std::size_t kMaxFileBytes = 1 << 20;
    /// Longest wait a step may ask for, in seconds.
    static constexpr double kMaxWaitSeconds = 3600;

    enum class Verb {
        Wait,
        Press,
        PressText,
        Slide,
        Expect,
        ExpectNone,
        ExpectText,
        Answer,
        Autopilot,
        Dump,
        Resize,
        Screenshot,
        Fullscreen,
        Key,
        ExpectFocus
    };

    struct Step {
        int line = 0;  ///< 1-based line of the script
        Verb verb = Verb::Wait;
        std::string name;           ///< widget name or path, label text, or the answer line
        std::string text;           ///< expected text
        double number = 0;          ///< seconds or slider value
        int width = 0, height = 0;  ///< resize
        bool on = false;            ///< autopilot, fullscreen
        std::vector<int> keys;      ///< key: the keys (as Key values), held in order, the last one tapped
        std::string source;         ///< the line as written
    };

    struct Problem {
        int line = 0;
        std::string message;
    };

    /// Parses `text`; every refused line is listed (a script with problems must not run).
    static std::optional<std::vector<Step>> Parse(std::string_view text, std::vector<Problem>& problems);
    /// One line; none with `error` set when refused; a blank or comment line gives a Step of
    /// line 0 (skipped by Parse).
    static std::optional<Step> ParseLine(std::string_view line, std::string& error);
    /// Reads a regular file of at most kMaxFileBytes without ever waiting (a FIFO or device is
    /// refused at once); none with `error` set when it cannot be read.
    static std::optional<std::string> ReadFile(const std::string& path, std::string& error);
};

}  // namespace engine
