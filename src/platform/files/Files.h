#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Whole-file access to the persistent data folder (or any local folder).
///
/// Every failure is reported by the return value; nothing throws. Reads never block (a FIFO or
/// a device at the path is refused, not waited on) and never hold more than the caller's cap in
/// memory. Writes from several processes into one folder never show a torn file (each write has
/// its own temporary name); within one process, main thread only.
class Files {
public:
    /// Why a read gave no content.
    enum class ReadStatus {
        Ok,
        Missing,           ///< nothing at the path (or a folder on the way is missing)
        PermissionDenied,  ///< it is there, but this account may not open it
        NotRegular,        ///< a folder, FIFO, socket, device or a link to one
        TooLarge,          ///< larger than the cap the caller gave
        Failed,            ///< any other error (logged)
    };
    struct ReadResult {
        ReadStatus status = ReadStatus::Failed;
        std::string content;  ///< the bytes when status is Ok, empty otherwise
    };

    /// Temporary names (n = 0, 1, ...) WriteAtomic tries before it gives up.
    static constexpr int kTemporaryNameAttempts = 64;

    /// Cap of ReadAll when the caller names none.
    static constexpr std::size_t kDefaultMaxBytes = std::size_t{16} << 20;

    /// The whole content of a regular file of at most `maxBytes` bytes, byte for byte. The file
    /// is opened without blocking and its type checked after opening, so a FIFO, socket or
    /// device (or a link to one) is refused at once; a larger file is refused without reading it.
    static ReadResult Read(const std::filesystem::path& path, std::size_t maxBytes);

    /// Read()'s content, or none when the read did not succeed.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                              std::size_t maxBytes = kDefaultMaxBytes);

    /// Replaces `path` with `content` so that a crash at any moment leaves either the old file
    /// or the new one, never a torn mix:
    ///   1. write a temporary file `<name>.tmp-<pid>-<n>` in the same folder, created
    ///      exclusively (O_EXCL, never through a symlink), so no other writer can touch it; a
    ///      name already taken (a folder left there, say) moves on to the next n,
    ///   2. fsync it, 3. rename it over `path`, 4. fsync the folder so the rename is durable
    ///      (steps 2 and 4 are skipped inside the folder SetUnsyncedFolder names).
    /// Leftover temporary files of `path` from writers that are gone (killed mid-write) are
    /// removed first. Returns false, with an error in the platform log, and leaves the old file
    /// as it was when any step fails.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view content);

    /// Makes WriteAtomic skip both of its fsyncs for paths inside `folder` (empty: no folder;
    /// one folder at a time). Only for a scratch folder whose files are thrown away when the run
    /// ends, such as the data folder of one simulated match: a reader still never sees a torn
    /// file, but a power loss may lose what was written. Never set it to the player's data
    /// folder or one above it. The folder is compared by its lexically normal form, so a path
    /// that climbs out of it with ".." is synced as usual.
    static void SetUnsyncedFolder(const std::filesystem::path& folder);
    /// The folder SetUnsyncedFolder gave, or empty.
    static const std::filesystem::path& UnsyncedFolder();
    /// fsync calls made by this process's writes so far (the file's and the folder's).
    static long SyncCount();

    /// True when something (file, folder, symlink) exists at `path`.
    static bool Exists(const std::filesystem::path& path);

    /// Removes the file; a file that is not there counts as removed. False only when something
    /// is still there afterwards.
    static bool Delete(const std::filesystem::path& path);

    /// Moves a file out of the way, keeping its bytes: `<path>.<tag>-<UTC time YYYYMMDDThhmmssZ>`,
    /// with "-2", "-3", ... appended when that name is taken. Returns the new path, or none when
    /// the rename failed (the file then stays where it was).
    static std::optional<std::filesystem::path> RenameAside(const std::filesystem::path& path, std::string_view tag);

    /// How OpenForWriting treats what is already in the file.
    enum class WriteMode { Truncate, Append };

    /// A descriptor open for writing on the regular file at `path` (created when missing), or
    /// -1. Opened as the save file is read: never through a symlink (O_NOFOLLOW) and never
    /// waiting (O_NONBLOCK), with the type checked after opening. A link, FIFO, socket, device
    /// or folder at the path is refused: it is set aside (RenameAside with the tag "refused")
    /// with one warning, and a regular file made in its place; when it cannot be set aside,
    /// -1 after one warning. The caller closes the descriptor. Used for the log and event
    /// files the game keeps in its data folder.
    static int OpenForWriting(const std::filesystem::path& path, WriteMode mode);

    /// The temporary name number `n` of this process for `path` (`<name>.tmp-<pid>-<n>`).
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path, int n = 0);
};

}  // namespace engine
