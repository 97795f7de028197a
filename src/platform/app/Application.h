#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/input/Screen.h"

namespace engine {

/// Facts about the running application. Set once at start-up (from the command line and the
/// build), read everywhere.
class Application {
public:
    static const std::string& companyName();
    static const std::string& productName();
    static const std::string& version();
    static const std::string& bundleIdentifier();
    /// Folder of the packaged data (the resources root).
    static const std::filesystem::path& dataPath();
    /// Writable per-user folder: DefaultPersistentDataPath() unless overridden. Empty when there
    /// is no override and no default: nothing is to be written then.
    static const std::filesystem::path& persistentDataPath();

    static void SetIdentity(std::string company, std::string product, std::string version, std::string bundle);
    static void SetDataPath(std::filesystem::path path);
    /// Overrides the persistent folder (--data-dir, tests). The folder is created when missing.
    static void SetPersistentDataPath(std::filesystem::path path);
    /// The default persistent folder for the current identity and environment:
    /// $XDG_DATA_HOME/<company>/<product> when the variable is an absolute path (a relative one
    /// is ignored), else <home>/.local/share/<company>/<product> with <home> from $HOME when
    /// absolute, else from the user database (getpwuid). None when no absolute folder is found.
    static std::optional<std::filesystem::path> DefaultPersistentDataPath();

    /// The orientation of the active world's screen; LandscapeLeft (or the last one set) when no
    /// world runs.
    static ScreenOrientation orientation();
    /// Sets it for the active world's screen, and for any world run later.
    static void SetOrientation(ScreenOrientation o);

    /// Asks the frame loop to stop after the current frame (the game's quit). The windowed loop
    /// and the headless runs check it once a frame.
    static void RequestQuit();
    static bool quitRequested();
    /// Forgets a quit request (tests, a new run in the same process).
    static void ClearQuitRequest();
    /// SIGINT and SIGTERM become a quit request, as closing the window is: the frame loop stops
    /// after its frame and the run ends as it does at a close (the save written, temporary
    /// folders removed). A second signal ends the process at once.
    static void QuitOnSignals();
};

}  // namespace engine
