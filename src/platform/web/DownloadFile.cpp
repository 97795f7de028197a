/*
 * Writes a download beside its target and swaps it in by rename. Open, Write and Commit run in
 * that order, and fd_ at -1 means no partial file is open, which makes Write and Commit return
 * false and Discard do nothing. A failed Write leaves the file open for Discard or the destructor
 * to remove.
 */
#include "platform/web/DownloadFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

DownloadFile::DownloadFile(std::filesystem::path target) : target_(std::move(target)) {}

DownloadFile::~DownloadFile() { Discard(); }

std::filesystem::path DownloadFile::partPath() const {
    std::filesystem::path part = target_;
    part += ".part";
    return part;
}

bool DownloadFile::Fail(const std::string& what) {
    error_ = what + " " + partPath().string() + ": " + std::strerror(errno);
    return false;
}

bool DownloadFile::Open() {
    Discard();
    error_.clear();
    // A target such as "dir/" would otherwise yield the part file "dir/.part" inside the folder.
    if (!target_.has_filename()) {
        error_ = "download target has no file name: " + target_.string();
        return false;
    }
    const std::filesystem::path part = partPath();
    ::unlink(part.c_str());  // a leftover (or a planted symlink) goes; unlink never follows links
    fd_ = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) return Fail("cannot create");
    written_ = 0;
    return true;
}

bool DownloadFile::Write(std::string_view bytes) {
    if (fd_ < 0) return false;
    // write may take fewer bytes than offered, so the rest is offered again; a signal's
    // interruption counts as no progress, not as an error.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail("cannot write");
        bytes.remove_prefix(static_cast<std::size_t>(n));
        written_ += static_cast<std::size_t>(n);
    }
    return true;
}

bool DownloadFile::Commit() {
    if (fd_ < 0) return false;
    const bool synced = ::fsync(fd_) == 0;
    // Closed even when the sync failed, so that the descriptor does not leak.
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) {
        Fail("cannot sync");
        ::unlink(partPath().c_str());
        return false;
    }
    if (::rename(partPath().c_str(), target_.c_str()) != 0) {
        error_ = "cannot replace " + target_.string() + ": " + std::strerror(errno);
        ::unlink(partPath().c_str());
        return false;
    }
    std::filesystem::path folder = target_.parent_path();
    // A bare name like "a.bin" has an empty parent, which open would reject.
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);  // the rename is done; a failed folder sync only weakens durability
        ::close(dir);
    }
    return true;
}

void DownloadFile::Discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(partPath().c_str());
}

}  // namespace engine
