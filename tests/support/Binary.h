#pragma once

#include <filesystem>
#include <string>

#include "support/TextFile.h"

namespace testsupport {

/// What a run of the tilechase binary did.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

/// Runs the tilechase binary with `args` (already shell-quoted where needed) and `env` in front,
/// with no display by default; stdout and stderr are kept in files under `scratch`.
Outcome RunTilechase(const std::string& args, const std::filesystem::path& scratch,
                     const std::string& env = "env -u DISPLAY -u WAYLAND_DISPLAY");

/// The environment for a run of the real window on a fresh virtual X display (xvfb-run), with
/// `extra` variables ("SDL_AUDIODRIVER=dummy"). In a sanitizer build the child's leak check is
/// off: Mesa's software GL driver is loaded and unloaded by the GL library and leaves
/// allocations at exit that no longer have a module to name them by, so no suppression can
/// match them; every other sanitizer check stays on.
std::string WindowEnv(const std::string& extra);

}  // namespace testsupport
