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

}  // namespace testsupport
