#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

/// What a run of the tilechase binary did.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string ReadText(const std::filesystem::path& p);

/// Runs the tilechase binary with `args` (already shell-quoted where needed) and `env` in front,
/// with no display by default; stdout and stderr are kept in files under `scratch`.
Outcome RunTilechase(const std::string& args, const std::filesystem::path& scratch,
                     const std::string& env = "env -u DISPLAY -u WAYLAND_DISPLAY");

}  // namespace testsupport
