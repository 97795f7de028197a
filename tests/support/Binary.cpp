/*
 * Runs the game binary through the shell and collects its exit status and output. WindowEnv builds
 * the prefix to pass as `env` when a run needs a virtual display.
 */
#include "support/Binary.h"

#include <sys/wait.h>

#include <cstdlib>

namespace testsupport {

Outcome RunTilechase(const std::string& args, const std::filesystem::path& scratch, const std::string& env) {
    const std::string command = env + " " + TILECHASE_BINARY + " " + args + " >" + (scratch / "out").string() + " 2>" +
                                (scratch / "err").string() + " </dev/null";
    const int raw = std::system(command.c_str());
    // The raw value is a wait status, so the exit code has to be extracted; -1 stands for a
    // command that did not exit normally.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadText(scratch / "out"), ReadText(scratch / "err")};
}

std::string WindowEnv(const std::string& extra) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Keeps the caller's options and joins with a colon when there are some: "a=1" becomes
    // "a=1:detect_leaks=0".
    const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    return "env -u WAYLAND_DISPLAY ASAN_OPTIONS=" + options + " " + extra + " xvfb-run -a -s '-screen 0 1280x720x24'";
}

}  // namespace testsupport
