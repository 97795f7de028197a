#include "platform/files/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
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

struct SyncState {
    std::filesystem::path unsynced;  ///< lexically normal, or empty
    long syncs = 0;
};
SyncState& Syncs() {
    static SyncState state;
    return state;
}

int Sync(int fd) {
    ++Syncs().syncs;
    return ::fsync(fd);
}

bool SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return false;
    return Sync(dir.get()) == 0;
}

/// True when `path` lies inside the unsynced folder (the folder itself does not count).
bool Unsynced(const std::filesystem::path& path) {
    const std::filesystem::path& folder = Syncs().unsynced;
    if (folder.empty()) return false;
    std::error_code ec;
    const std::filesystem::path normal = std::filesystem::absolute(path, ec).lexically_normal();
    if (ec) return false;
    auto [f, p] = std::mismatch(folder.begin(), folder.end(), normal.begin(), normal.end());
    // A trailing separator leaves an empty last element in the folder.
    return (f == folder.end() || (f->empty() && std::next(f) == folder.end())) && p != normal.end() && !p->empty();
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

/// The process id in `entry` when it is a temporary name of `name` ("<name>.tmp-<pid>-<n>").
std::optional<pid_t> TemporaryOwner(std::string_view entry, const std::string& name) {
    const std::string prefix = name + ".tmp-";
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix) return std::nullopt;
    const std::string_view rest = entry.substr(prefix.size());
    long pid = 0;
    const auto [afterPid, pidError] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (pidError != std::errc() || pid <= 0 || pid > INT_MAX || afterPid == rest.data() + rest.size() ||
        *afterPid != '-')
        return std::nullopt;
    long n = 0;
    const char* const end = rest.data() + rest.size();
    const auto [afterN, nError] = std::from_chars(afterPid + 1, end, n);
    if (nError != std::errc() || afterN != end) return std::nullopt;
    return static_cast<pid_t>(pid);
}

/// A temporary file of a writer that can no longer finish it: one of this process (writes are
/// main-thread only, so none of ours is in flight) or of a process that is gone.
bool IsLeftover(pid_t owner) {
    if (owner == ::getpid()) return true;
    return ::kill(owner, 0) != 0 && errno == ESRCH;
}

/// Removes what killed writers left at temporary names of `path`; folders there are left alone
/// (they cannot be ours, and the next free name is taken instead).
void RemoveLeftovers(const std::filesystem::path& path) {
    const std::string name = path.filename().string();
    std::error_code ec;
    for (std::filesystem::directory_iterator it(FolderOf(path), ec), end; !ec && it != end; it.increment(ec)) {
        const std::optional<pid_t> owner = TemporaryOwner(it->path().filename().native(), name);
        if (!owner || !IsLeftover(*owner)) continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) ::unlink(it->path().c_str());
    }
}

Files::ReadStatus OpenFailure(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return Files::ReadStatus::Missing;
        case EACCES:
        case EPERM: return Files::ReadStatus::PermissionDenied;
        case ENXIO:  // a socket, or a device without its driver
        case ENODEV: return Files::ReadStatus::NotRegular;
        default: return Files::ReadStatus::Failed;
    }
}

}  // namespace

Files::ReadResult Files::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type is checked right after.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        const int error = errno;
        const ReadStatus status = OpenFailure(error);
        if (status == ReadStatus::Failed) LogFailure("open", path, error);
        return {status, {}};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        LogFailure("inspect", path, errno);
        return {ReadStatus::Failed, {}};
    }
    if (!S_ISREG(info.st_mode)) return {ReadStatus::NotRegular, {}};
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes) return {ReadStatus::TooLarge, {}};
    ReadResult result{ReadStatus::Ok, {}};
    result.content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            LogFailure("read", path, errno);
            return {ReadStatus::Failed, {}};
        }
        // The file may grow while it is read.
        if (static_cast<std::size_t>(n) > maxBytes - result.content.size()) return {ReadStatus::TooLarge, {}};
        result.content.append(buffer, static_cast<std::size_t>(n));
    }
    return result;
}

std::optional<std::string> Files::ReadAll(const std::filesystem::path& path, std::size_t maxBytes) {
    ReadResult result = Read(path, maxBytes);
    if (result.status != ReadStatus::Ok) return std::nullopt;
    return std::move(result.content);
}

std::filesystem::path Files::TemporaryPathFor(const std::filesystem::path& path, int n) {
    std::filesystem::path temp = path;
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n);
    return temp;
}

bool Files::WriteAtomic(const std::filesystem::path& path, std::string_view content) {
    RemoveLeftovers(path);
    std::filesystem::path temp;
    int raw = -1;
    for (int n = 0; n < Files::kTemporaryNameAttempts && raw < 0; ++n) {
        temp = TemporaryPathFor(path, n);
        // O_EXCL with O_NOFOLLOW: a fresh regular file of our own, never anything planted there.
        raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (raw < 0 && errno != EEXIST) break;
    }
    FileDescriptor fd(raw);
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
    const bool durable = !Unsynced(path);
    if (durable && Sync(fd.get()) != 0) return fail("sync");
    if (!fd.Close()) return fail("close");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
    // The new content is in place; a failed folder sync only weakens durability after a power
    // loss, so it is logged but the write still counts.
    if (durable && !SyncFolder(FolderOf(path))) LogFailure("sync the folder of", path, errno);
    return true;
}

void Files::SetUnsyncedFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    Syncs().unsynced = folder.empty() ? folder : std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) Syncs().unsynced.clear();  // no working folder to resolve it against: sync everything
}

const std::filesystem::path& Files::UnsyncedFolder() { return Syncs().unsynced; }

long Files::SyncCount() { return Syncs().syncs; }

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

namespace {

/// Opens `path` for writing without following a link or waiting on a FIFO; -1 (errno kept)
/// when it cannot, and -1 with errno EINVAL when what opened is not a regular file.
int OpenRegularForWriting(const std::filesystem::path& path, Files::WriteMode mode) {
    const int flags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC |
                      (mode == Files::WriteMode::Append ? O_APPEND : 0);
    const int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    if (mode == Files::WriteMode::Truncate && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // Writes to a regular file never wait anyway; cleared so the descriptor behaves as usual.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

int Files::OpenForWriting(const std::filesystem::path& path, WriteMode mode) {
    const int fd = OpenRegularForWriting(path, mode);
    if (fd >= 0) return fd;
    struct stat st{};
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) {
        // Nothing odd is in the way (a missing folder, a full disk, no permission).
        Log::Warning("Files: cannot open " + path.string() + " for writing: " + std::strerror(errno));
        return -1;
    }
    const auto aside = RenameAside(path, "refused");
    if (!aside) {
        Log::Warning("Files: " + path.string() + " is not a regular file and could not be set aside; not written");
        return -1;
    }
    Log::Warning("Files: " + path.string() + " was not a regular file (a link, FIFO, device or folder); set aside as " +
                 aside->string());
    const int fresh = OpenRegularForWriting(path, mode);
    if (fresh < 0) Log::Warning("Files: cannot open " + path.string() + " for writing: " + std::strerror(errno));
    return fresh;
}

}  // namespace engine
