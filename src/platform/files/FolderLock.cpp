#include "platform/files/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine {
namespace {

/// The process id written in the lock file, 0 when there is none.
long ReadHolder(int fd) {
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return 0;
    char* end = nullptr;
    const long pid = std::strtol(buffer, &end, 10);
    return end != buffer && pid > 0 ? pid : 0;
}

void WriteHolder(int fd) {
    const std::string text = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        // Best effort: the pid only makes the refusal message of another copy more helpful.
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, text.data(), text.size(), 0);
    }
}

}  // namespace

FolderLock FolderLock::Acquire(const std::filesystem::path& lockFile) {
    FolderLock lock;
    lock.file_ = lockFile;
    // O_NONBLOCK: a FIFO planted at the name must not stall the start.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        lock.error_ = std::strerror(errno);
        return lock;
    }
    lock.fd_ = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        lock.error_ = "not a regular file";
        lock.Release();
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            lock.state_ = State::Busy;
            lock.holder_ = ReadHolder(fd);
        } else {
            lock.error_ = std::strerror(errno);
        }
        lock.Release();
        return lock;
    }
    lock.state_ = State::Held;
    WriteHolder(fd);
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Unavailable)),
      holder_(other.holder_),
      error_(std::move(other.error_)),
      file_(std::move(other.file_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
        holder_ = other.holder_;
        error_ = std::move(other.error_);
        file_ = std::move(other.file_);
    }
    return *this;
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the flock
    fd_ = -1;
}

}  // namespace engine
