#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// An exclusive claim on a folder by one running process, held through an advisory lock
/// (flock) on a lock file in it. The lock goes with the process: closing, exiting or being
/// killed releases it, so a crashed run never leaves the folder claimed. The holder writes its
/// process id into the file, so a refused claimant can say who holds it.
///
/// Move-only; the claim lasts as long as the object.
class FolderLock {
public:
    enum class State {
        Held,         ///< this object holds the lock
        Busy,         ///< another open lock (another process, or another FolderLock) holds it
        Unavailable,  ///< the lock file cannot be opened or locked (see error())
    };

    /// Tries once, without waiting, to take the lock on `lockFile` (created when missing).
    static FolderLock Acquire(const std::filesystem::path& lockFile);

    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    State state() const { return state_; }
    /// When Busy: the process id the holder wrote, or 0 when it has not written one (yet).
    long holder() const { return holder_; }
    /// When Unavailable: why, for a log line.
    const std::string& error() const { return error_; }
    const std::filesystem::path& file() const { return file_; }

private:
    FolderLock() = default;
    void Release();

    int fd_ = -1;
    State state_ = State::Unavailable;
    long holder_ = 0;
    std::string error_;
    std::filesystem::path file_;
};

}  // namespace engine
