#include "house_ads/CreativeCache.h"

#include <charconv>
#include <system_error>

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
    if (fileLink.substr(0, slash) != std::to_string(project)) return false;
    const std::string name = fileLink.substr(slash + 1);
    if (name.empty() || name.front() == '.') return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::optional<int> CreativeCache::ProjectNumber(const std::string& folderName) {
    const char* first = folderName.data();
    const char* last = first + folderName.size();
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') return std::nullopt;
    }
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last) return std::nullopt;
    return value;
}

bool CreativeCache::Has(const std::string& fileLink) const {
    std::error_code ec;
    return fs::symlink_status(PathOf(fileLink), ec).type() == fs::file_type::regular;
}

bool CreativeCache::PrepareProjectFolder(int project) const {
    const fs::path folder = data_ / std::to_string(project);
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(folder, ec);
    if (st.type() == fs::file_type::symlink) fs::remove(folder, ec);
    else if (st.type() == fs::file_type::directory) return true;
    else if (st.type() != fs::file_type::not_found) return false;
    fs::create_directories(folder, ec);
    return !ec && fs::symlink_status(folder, ec).type() == fs::file_type::directory;
}

void CreativeCache::RemoveStray(const std::string& fileLink) const {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(PathOf(fileLink), ec);
    if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular &&
        st.type() != fs::file_type::directory)
        fs::remove(PathOf(fileLink), ec);
}

void CreativeCache::DeleteProjectsExcept(const std::set<int>& keep) const {
    std::error_code ec;
    fs::directory_iterator it(data_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const auto number = ProjectNumber(it->path().filename().string());
        if (!number || keep.count(*number)) continue;
        std::error_code kind;
        const fs::file_status st = it->symlink_status(kind);
        if (st.type() == fs::file_type::symlink)
            fs::remove(it->path(), kind);  // the link itself, never what it points at
        else if (st.type() == fs::file_type::directory)
            fs::remove_all(it->path(), kind);  // links inside are removed as links
    }
}

std::string CreativeCache::Refusal(const fs::path& path, int adType) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::regular) return "not a file";
    const auto size = fs::file_size(path, ec);
    if (ec) return "unreadable";
    if (size == 0) return "empty file";
    if (size > kMaxFileBytes) return "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    if (adType == kIconKind || adType == kInterstitialKind)
        return engine::ImageDecoder::DecodeFile(path, kMaxFileBytes, kMaxImageSide).refusal;
    if (adType == kVideoKind) return engine::VideoDecoder::Probe(path);
    return {};
}

std::shared_ptr<engine::Texture2D> CreativeCache::Decode(const fs::path& path) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() != fs::file_type::regular) return nullptr;
    return engine::ImageDecoder::DecodeFile(path, kMaxFileBytes, kMaxImageSide).texture;
}

}  // namespace TovaniInteractive::TovaniAds
