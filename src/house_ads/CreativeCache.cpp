/*
 * Keeps creatives on disk in one numbered folder per project and judges which files may stay. A
 * link has to pass IsSafeFileLink first, because PathOf merely joins it to the data folder.
 * PrepareProjectFolder and RemoveStray make room for a file, and Check judges it. An over-cap
 * refusal can be stored by RememberOverCap and read back by OverCapBefore. Objects hold nothing
 * but the folder path, so what is remembered lives on disk.
 */
#include "house_ads/CreativeCache.h"

#include <charconv>
#include <system_error>

#include "platform/files/Files.h"
#include "platform/json/JsonFields.h"
#include "house_ads/CrossPromoRecords.h"
#include "platform/image/ImageDecoder.h"
#include "platform/video/VideoDecoder.h"

namespace fs = std::filesystem;

static_assert(TovaniInteractive::TovaniAds::CreativeCache::kMaxFileBytes <=
                  static_cast<std::size_t>(engine::VideoDecoder::kMaxFileBytes),
              "the video decoder opens every clip the cache keeps");

namespace TovaniInteractive::TovaniAds {

bool CreativeCache::IsSafeFileLink(int project, const std::string& fileLink) {
    const std::size_t slash = fileLink.find('/');
    if (slash == std::string::npos) return false;
    // Compared as text, not as a number, so for project 5 the link "05/a.png" is refused.
    if (fileLink.substr(0, slash) != std::to_string(project)) return false;
    const std::string name = fileLink.substr(slash + 1);
    if (name.empty() || name.front() == '.') return false;
    // The explicit length 3 keeps the NUL in the set; built from the literal alone, the string
    // would end before it.
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::optional<int> CreativeCache::ProjectNumber(const std::string& folderName) {
    const char* first = folderName.data();
    const char* last = first + folderName.size();
    // std::from_chars takes a minus sign but no plus, so a plus is skipped by hand. "+-3" is
    // refused here, as the rest would otherwise read as -3.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    // Requiring `end` to reach `last` refuses "12abc", which would otherwise give 12. An empty
    // name fails through `ec`.
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

bool CreativeCache::Has(const std::string& fileLink) const {
    std::error_code ec;
    const fs::path file = PathOf(fileLink);
    // The project folder as well as the file: a folder that is a link would make a file
    // outside the data folder read as cached.
    return fs::symlink_status(file.parent_path(), ec).type() == fs::file_type::directory &&
           fs::symlink_status(file, ec).type() == fs::file_type::regular;
}

bool CreativeCache::PrepareProjectFolder(int project) const {
    const fs::path folder = data_ / std::to_string(project);
    std::error_code ec;
    // symlink_status looks at the entry itself; plain status would follow a link and report its
    // target's type.
    const fs::file_status st = fs::symlink_status(folder, ec);
    if (st.type() == fs::file_type::symlink) fs::remove(folder, ec);
    else if (st.type() == fs::file_type::directory) return true;
    else if (st.type() != fs::file_type::not_found) return false;
    fs::create_directories(folder, ec);
    // Checks the disk again, so success means a real folder is there now.
    return !ec && fs::symlink_status(folder, ec).type() == fs::file_type::directory;
}

void CreativeCache::RemoveStray(const std::string& fileLink) const {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(PathOf(fileLink), ec);
    // Regular files and folders stay; the folder test matters because fs::remove would delete an
    // empty one.
    if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular &&
        st.type() != fs::file_type::directory)
        fs::remove(PathOf(fileLink), ec);
}

void CreativeCache::DeleteProjectsExcept(const std::set<int>& keep) const {
    std::error_code ec;
    fs::directory_iterator it(data_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto number = ProjectNumber(it->path().filename().string());
        // Compares values, not spelling: with 4 in `keep`, folders "4" and "+4" both stay.
        if (!number || keep.count(*number)) continue;
        std::error_code kind;
        const fs::file_status st = it->symlink_status(kind);
        if (st.type() == fs::file_type::symlink)
            fs::remove(it->path(), kind);  // the link itself, never what it points at
        else if (st.type() == fs::file_type::directory)
            fs::remove_all(it->path(), kind);  // links inside are removed as links
    }
}

std::optional<CreativeCache::Refusal> CreativeCache::Check(const fs::path& path, int adType) {
    std::error_code ec;
    // The tests run from cheap to costly: type, then size, and a decoder opens the file only after
    // both pass.
    if (fs::symlink_status(path, ec).type() != fs::file_type::regular) return Refusal{"not a file"};
    const auto size = fs::file_size(path, ec);
    if (ec) return Refusal{"unreadable"};
    if (size == 0) return Refusal{"empty file"};
    if (size > kMaxFileBytes) return Refusal{"larger than " + std::to_string(kMaxFileBytes) + " bytes", true};
    if (adType == kVideoKind) {
        std::string refusal = engine::VideoDecoder::Probe(path);
        if (refusal.empty()) return std::nullopt;
        return Refusal{std::move(refusal)};
    }
    if (adType != kIconKind && adType != kInterstitialKind) return std::nullopt;
    std::string refusal = engine::ImageDecoder::DecodeFile(path, kMaxFileBytes, kMaxImageSide).refusal;
    if (refusal.empty()) return std::nullopt;
    // Recognises an over-cap image by the decoder's wording, so a change to that text must be
    // matched here, or such refusals lose their `overCap` flag.
    const bool overCap = refusal.find("larger than") != std::string::npos;
    return Refusal{std::move(refusal), overCap};
}

namespace {

/// The hidden file beside a creative that remembers its over-cap refusal. Creative names never
/// start with a dot, so it cannot be mistaken for one.
fs::path OverCapMarker(const fs::path& creative) {
    return creative.parent_path() / ("." + creative.filename().string() + ".overcap");
}

}  // namespace

void CreativeCache::RememberOverCap(const std::string& fileLink, const std::string& reason,
                                    std::size_t capBytes) const {
    // Both caps are stored with the reason so that OverCapBefore can tell whether they have since
    // been raised.
    const engine::Json marker = {{"reason", reason}, {"capBytes", capBytes}, {"maxImageSide", kMaxImageSide}};
    engine::Files::WriteAtomic(OverCapMarker(PathOf(fileLink)), marker.dump());
}

std::optional<std::string> CreativeCache::OverCapBefore(const std::string& fileLink, std::size_t capBytes) const {
    const fs::path marker = OverCapMarker(PathOf(fileLink));
    std::error_code ec;
    if (fs::symlink_status(marker, ec).type() != fs::file_type::regular) return std::nullopt;
    const auto text = engine::Files::ReadAll(marker, 4096);
    if (!text) return std::nullopt;
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so counts as no marker.
    const engine::Json j = engine::Json::parse(*text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    std::string reason;
    int side = 0;
    const auto bytes = j.find("capBytes");
    if (!engine::Read(j, "reason", reason) || !engine::Read(j, "maxImageSide", side) || bytes == j.end() ||
        !bytes->is_number_unsigned())
        return std::nullopt;
    // The refusal holds only if both stored caps are at least today's. One made at 1000 bytes is
    // dropped when `capBytes` is 2000, but still stands at 1000 or 500.
    if (bytes->get<unsigned long long>() < capBytes || side < kMaxImageSide) return std::nullopt;
    return reason;
}

std::shared_ptr<engine::Texture2D> CreativeCache::Decode(const fs::path& path) {
    std::error_code ec;
    // Checked before decoding so that a link at `path` gives null instead of the image it points
    // to.
    if (fs::symlink_status(path, ec).type() != fs::file_type::regular) return nullptr;
    return engine::ImageDecoder::DecodeFile(path, kMaxFileBytes, kMaxImageSide).texture;
}

}  // namespace TovaniInteractive::TovaniAds
