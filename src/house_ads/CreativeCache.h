#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/ui/Texture2D.h"

namespace TovaniInteractive::TovaniAds {

/// The creative files kept under the data folder: one folder per promoted project, named by
/// its number, holding that project's creatives under their plain file names.
///
/// Nothing here follows a symlink: a link where a project folder or a creative should be is
/// removed as a link, never written through or read, and clean-up never leaves the data folder.
/// Every failure is a return value; nothing throws.
class CreativeCache {
public:
    /// Largest creative file taken, in bytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;
    /// Largest image side accepted; a header claiming more is refused without decoding.
    static constexpr int kMaxImageSide = 4096;

    explicit CreativeCache(std::filesystem::path dataFolder) : data_(std::move(dataFolder)) {}

    /// Whether `fileLink` is "<project>/<name>": the folder exactly the project's decimal number
    /// and a plain file name (not empty, not starting with a dot, no further '/' or '\\', no
    /// NUL). Everything else ("../x", "/etc/passwd", "5/../../x", "5/.hidden", another
    /// project's folder) is refused.
    static bool IsSafeFileLink(int project, const std::string& fileLink);
    /// The whole number a folder name spells ("17", "-3", "+4"), or none ("abc", "1.5", "",
    /// out of int range).
    static std::optional<int> ProjectNumber(const std::string& folderName);

    /// data folder / fileLink (fileLink must have passed IsSafeFileLink).
    std::filesystem::path PathOf(const std::string& fileLink) const { return data_ / fileLink; }
    /// A regular file (not a link) is at PathOf(fileLink), in a project folder that is a real
    /// folder (not a link).
    bool Has(const std::string& fileLink) const;
    /// Makes data folder / project a real folder: a link there is removed first. False when
    /// something else (a file) is in the way or the folder cannot be made.
    bool PrepareProjectFolder(int project) const;
    /// Removes a link or a non-regular entry at PathOf(fileLink), so a download can replace it.
    void RemoveStray(const std::string& fileLink) const;
    /// Deletes every numbered entry directly in the data folder whose number is not in `keep`:
    /// folders with their contents, links as links. Anything else is left alone.
    void DeleteProjectsExcept(const std::set<int>& keep) const;

    /// Why a file cannot become a creative.
    struct Refusal {
        std::string reason;
        /// Larger than a cap (kMaxFileBytes, or kMaxImageSide for an image): the same file will
        /// never be taken, however often it is fetched.
        bool overCap = false;
    };
    /// Why a creative file at `path` (freshly downloaded, or found in the cache at a start)
    /// cannot be kept, or none when it can: not a regular file, empty, over kMaxFileBytes; an
    /// image kind (icon, interstitial) that is not a PNG or JPEG decoding within
    /// kMaxImageSide; a video that is not an MP4/MOV clip whose first frame decodes. Other
    /// kinds are never opened by a decoder and get the file checks only.
    static std::optional<Refusal> Check(const std::filesystem::path& path, int adType);

    /// Remembers, in a hidden file beside where the creative would be, that the creative at
    /// `fileLink` was refused as over a cap while downloads were capped at `capBytes`.
    void RememberOverCap(const std::string& fileLink, const std::string& reason, std::size_t capBytes) const;
    /// The remembered reason why the creative at `fileLink` was over a cap, or none. A refusal
    /// made under smaller caps than `capBytes` and kMaxImageSide is forgotten (the creative may
    /// fit now); so is one of a project folder that clean-up deleted.
    std::optional<std::string> OverCapBefore(const std::string& fileLink, std::size_t capBytes) const;

    /// The image at `path` decoded to RGBA at its own size, or null when it cannot be read,
    /// is not a PNG or JPEG, is over the caps or does not decode.
    static std::shared_ptr<engine::Texture2D> Decode(const std::filesystem::path& path);

    const std::filesystem::path& dataFolder() const { return data_; }

private:
    std::filesystem::path data_;
};

}  // namespace TovaniInteractive::TovaniAds
