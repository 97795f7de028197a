#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testsupport {

/// The local backend of tools/ (local_backend), started on `port` for one test and stopped by
/// its id when the object goes. `folder` is the folder of answer files (the packaged one,
/// tools/backend, when empty).
class LocalBackend {
public:
    explicit LocalBackend(int port, const std::filesystem::path& folder = {});
    ~LocalBackend();
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    bool running() const { return pid_ > 0; }
    /// The game retries nothing, so a test waits until the tool accepts connections (false
    /// when it exited instead); the bound only ends a broken run.
    bool WaitUntilListening();
    /// "http://127.0.0.1:<port>"
    std::string base() const;

private:
    int port_;
    pid_t pid_ = 0;
};

/// A copy of the packaged backend's answers (`packaged`) in `into`, with the network placement
/// named `placement` given `type` instead ("CrossPromo", "Both"); everything else, the house-ads
/// catalogue included, as packaged. Empty when the packaged answers do not name that placement
/// as a network one.
std::filesystem::path BackendWithPlacementType(const std::filesystem::path& packaged, const std::filesystem::path& into,
                                               const std::string& placement, const std::string& type);

}  // namespace testsupport
