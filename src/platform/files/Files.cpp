#include "platform/files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/core/Log.h"

namespace engine {
namespace {

void LogFailure(const char* what, const std::filesystem::path& path, int error) {
    Log::Error(std::string("Files: cannot ") + what + " " + path.string() + ": " + std::strerror(error));
}

/// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    /// Closes now; false when close reports an error (a delayed write error on some filesystems).
    bool Close() {
        if (fd_ < 0) return true;
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc == 0;
    }

private:
    int fd_;
};

bool WriteFully(int fd, std::string_view content) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return false;
    return ::fsync(dir.get()) == 0;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::filesystem::path(".") : parent;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

}  // namespace

std::optional<std::string> Files::ReadAll(const std::filesystem::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::string content;
    content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            LogFailure("read", path, errno);
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    return content;
}

std::filesystem::path Files::TemporaryPathFor(const std::filesystem::path& path) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    return temp;
}

bool Files::WriteAtomic(const std::filesystem::path& path, std::string_view content) {
    const std::filesystem::path temp = TemporaryPathFor(path);
    // A leftover of a crashed write (or anything planted there) goes first; O_EXCL with
    // O_NOFOLLOW then guarantees we write a fresh regular file of our own.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT) {
        LogFailure("remove", temp, errno);
        return false;
    }
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.valid()) {
        LogFailure("create", temp, errno);
        return false;
    }
    auto fail = [&](const char* what) {
        LogFailure(what, temp, errno);
        fd.Close();
        ::unlink(temp.c_str());
        return false;
    };
    if (!WriteFully(fd.get(), content)) return fail("write");
    if (::fsync(fd.get()) != 0) return fail("sync");
    if (!fd.Close()) return fail("close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
    // The new content is in place; a failed folder sync only weakens durability after a power
    // loss, so it is logged but the write still counts.
    if (!SyncFolder(FolderOf(path))) LogFailure("sync the folder of", path, errno);
    return true;
}

bool Files::Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool Files::Delete(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    LogFailure("delete", path, errno);
    return false;
}

std::optional<std::filesystem::path> Files::RenameAside(const std::filesystem::path& path, std::string_view tag) {
    std::filesystem::path base = path;
    base += "." + std::string(tag) + "-" + UtcStamp();
    std::filesystem::path target = base;
    for (int n = 2; Exists(target); ++n) {
        target = base;
        target += "-" + std::to_string(n);
    }
    if (::rename(path.c_str(), target.c_str()) != 0) {
        LogFailure("move aside", path, errno);
        return std::nullopt;
    }
    SyncFolder(FolderOf(path));
    return target;
}

}  // namespace engine
