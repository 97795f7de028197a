#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/video/FFmpegLibrary.h"
#include "platform/video/VideoDecoder.h"

namespace {

/// A clip of the local backend, made by tools/creative_maker.
const std::string kClip = std::string(TILECHASE_RESOURCES) + "/../tools/backend/tovaniads/ads/101/promo.mp4";

bool Mapped(const char* library) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(library) != std::string::npos;
}

bool FFmpegLibraryLoadedOrMapped() {
    return engine::FFmpegLibrary::loaded() || Mapped("libavformat.so") || Mapped("libavcodec.so");
}

/// In a process of its own (the test binary started again for this test alone), so no earlier
/// test has opened a video yet.
void OpenAVideoInAFreshProcess() {
    bool ok = !FFmpegLibraryLoadedOrMapped();
    {
        engine::VideoDecoder unused;  // made, closed and destroyed: frees nothing of FFmpeg's
        unused.Close();
    }
    ok = ok && !FFmpegLibraryLoadedOrMapped();
    engine::VideoDecoder decoder;
    ok = ok && decoder.Open(kClip) && engine::FFmpegLibrary::loaded() && Mapped("libavformat.so");
    std::exit(ok ? 0 : 1);
}

}  // namespace

TEST(FFmpegLibraryTest, TheLibrariesAreOpenedByTheFirstVideoAndNotBefore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(OpenAVideoInAFreshProcess(), testing::ExitedWithCode(0), "");
}
