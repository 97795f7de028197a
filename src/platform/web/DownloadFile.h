#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The file a download is written to, replaced only once the whole answer has arrived.
///
/// Open() creates "<name>.part" in the target's own folder (O_CREAT | O_EXCL | O_NOFOLLOW: a
/// leftover of an earlier run is removed first, and a symlink planted under that name is
/// removed, never followed). Commit() fsyncs it, renames it over the target and fsyncs the
/// folder, so the target is always either the old file or the complete new one; a symlink at
/// the target is replaced, not written through. Discard() (or destruction without Commit)
/// removes the partial file. The target's folder must exist.
class DownloadFile {
public:
    explicit DownloadFile(std::filesystem::path target);
    ~DownloadFile();
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;

    bool Open();
    bool Write(std::string_view bytes);
    bool Commit();
    void Discard();

    std::size_t written() const { return written_; }
    const std::filesystem::path& target() const { return target_; }
    std::filesystem::path partPath() const;
    /// What went wrong in the last failed step ("cannot create ...: No such file or directory").
    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& what);

    std::filesystem::path target_;
    int fd_ = -1;
    std::size_t written_ = 0;
    std::string error_;
};

}  // namespace engine
