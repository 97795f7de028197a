#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Whole-file access to the persistent data folder (or any local folder).
///
/// Every failure is logged through the platform log and reported by the return value; nothing
/// throws. Main thread only: two writers of the same file at once are not supported.
class Files {
public:
    /// The whole content of a regular file, byte for byte, or none when the file is missing,
    /// is not a regular file (a folder, a device) or cannot be read.
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);

    /// Replaces `path` with `content` so that a crash at any moment leaves either the old file
    /// or the new one, never a torn mix:
    ///   1. write `<name>.tmp` in the same folder (any leftover of an earlier crash is removed
    ///      first; an existing symlink there is never followed),
    ///   2. fsync it, 3. rename it over `path`, 4. fsync the folder so the rename is durable.
    /// Returns false (and leaves the old file as it was) when any step fails.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view content);

    /// True when something (file, folder, symlink) exists at `path`.
    static bool Exists(const std::filesystem::path& path);

    /// Removes the file; a file that is not there counts as removed. False only when something
    /// is still there afterwards.
    static bool Delete(const std::filesystem::path& path);

    /// Moves a file out of the way, keeping its bytes: `<path>.<tag>-<UTC time YYYYMMDDThhmmssZ>`,
    /// with "-2", "-3", ... appended when that name is taken. Returns the new path, or none when
    /// the rename failed (the file then stays where it was).
    static std::optional<std::filesystem::path> RenameAside(const std::filesystem::path& path, std::string_view tag);

    /// The temporary name WriteAtomic uses for `path`.
    static std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);
};

}  // namespace engine
