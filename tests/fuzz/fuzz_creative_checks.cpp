// Feeds arbitrary bytes to the creative cache's checks as a downloaded creative, once as a
// picture (icon, interstitial) and once as a clip, as a game start does. Checks that nothing
// crashes, hangs or exhausts memory (libFuzzer's -timeout and -rss_limit_mb), that only PNG
// and JPEG bytes are ever accepted as a picture, and that whatever the checks accept is shown
// by the game within its caps.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "FuzzSupport.h"
#include "house_ads/CreativeCache.h"
#include "house_ads/CrossPromoRecords.h"
#include "platform/files/Files.h"
#include "platform/image/ImageDecoder.h"
#include "platform/video/VideoDecoder.h"

namespace fs = std::filesystem;
using TovaniInteractive::TovaniAds::CreativeCache;

namespace {

void Require(bool condition, const char* what) { fuzzsupport::Require(condition, "creative checks", what); }

void CheckAsPicture(const fs::path& path, const std::string& bytes) {
    const bool refused = CreativeCache::Check(path, TovaniInteractive::TovaniAds::kIconKind).has_value();
    if (engine::ImageDecoder::Sniff(bytes) == engine::ImageDecoder::Format::Unknown)
        Require(refused, "bytes that are neither PNG nor JPEG were accepted as a picture");
    const auto texture = CreativeCache::Decode(path);
    Require((texture != nullptr) == !refused, "the check and the decoder disagree about a picture");
    if (!texture) return;
    Require(texture->valid(), "a decoded picture does not hold its pixels");
    Require(texture->width <= CreativeCache::kMaxImageSide && texture->height <= CreativeCache::kMaxImageSide,
            "a picture over the cap was decoded");
}

void CheckAsClip(const fs::path& path) {
    if (CreativeCache::Check(path, TovaniInteractive::TovaniAds::kVideoKind)) return;
    engine::VideoDecoder decoder;
    Require(decoder.Open(path), "an accepted clip does not open");
    Require(decoder.width() > 0 && decoder.width() <= engine::VideoDecoder::kMaxSide && decoder.height() > 0 &&
                decoder.height() <= engine::VideoDecoder::kMaxSide,
            "an accepted clip is over the side cap");
    engine::Texture2D frame;
    long frames = 0;
    while (decoder.NextFrame(frame)) {
        Require(frame.valid() && frame.width == decoder.width() && frame.height == decoder.height(),
                "a frame is not the clip's size");
        ++frames;
    }
    Require(frames >= 1, "an accepted clip shows no frame");
    Require(frames <= engine::VideoDecoder::kMaxFrames, "a clip decoded past the frame cap");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = [] {
        av_log_set_level(AV_LOG_QUIET);
        return fuzzsupport::UseScratchDataFolder("tilechase-fuzz-creatives");
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path path = folder / "7" / "creative";
    fs::create_directories(path.parent_path());
    Require(engine::Files::WriteAtomic(path, bytes), "cannot write the input");
    CheckAsPicture(path, bytes);
    CheckAsClip(path);
    return 0;
}
