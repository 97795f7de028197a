#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoPlayer.h"
#include "support/HeadlessWorld.h"
#include "support/TempFolder.h"

namespace {

/// A clip of the local backend, made by tools/creative_maker: 320 x 180, 25 frames a second,
/// two seconds.
const std::string kClip = std::string(TILECHASE_RESOURCES) + "/../tools/backend/tovaniads/ads/101/promo.mp4";
constexpr int kClipFrames = 50;

TEST(VideoDecoderTest, DecodesEveryFrameOfAClipMadeByOurToolThenRewinds) {
    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(kClip)) << decoder.error();
    EXPECT_EQ(decoder.width(), 320);
    EXPECT_EQ(decoder.height(), 180);
    EXPECT_NEAR(decoder.frameSeconds(), 1.0 / 25, 1e-9);
    engine::Texture2D frame;
    int frames = 0;
    std::vector<std::uint8_t> first;
    while (decoder.NextFrame(frame)) {
        if (frames++ == 0) first = frame.pixels;
    }
    EXPECT_EQ(frames, kClipFrames);
    EXPECT_TRUE(frame.valid());
    EXPECT_EQ(frame.revision, static_cast<unsigned>(kClipFrames));
    EXPECT_NE(frame.pixels, first);  // the hero moved
    ASSERT_TRUE(decoder.Rewind());
    ASSERT_TRUE(decoder.NextFrame(frame));
    EXPECT_EQ(frame.pixels, first);
}

TEST(VideoDecoderTest, FilesThatAreNotVideosAreRefusedWithAReason) {
    testsupport::TempFolder folder{"video"};
    const auto text = folder.path() / "clip.mp4";
    std::ofstream(text) << "not a video at all";
    for (const std::string& path : {text.string(), (folder.path() / "missing.mp4").string()}) {
        engine::VideoDecoder decoder;
        EXPECT_FALSE(decoder.Open(path)) << path;
        EXPECT_FALSE(decoder.error().empty());
        engine::Texture2D frame;
        EXPECT_FALSE(decoder.NextFrame(frame));
    }
}

TEST(VideoDecoderTest, AStreamWiderThanTheCapIsNotPlayed) {
    testsupport::TempFolder folder{"video-wide"};
    const auto wide = folder.path() / "wide.mp4";
    const std::string make = std::string(TILECHASE_CREATIVE_MAKER) + " --clip " + wide.string() +
                             " --width 4112 --height 16 --seconds 1";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    engine::VideoDecoder decoder;
    EXPECT_FALSE(decoder.Open(wide));
    EXPECT_EQ(decoder.error(), "video size 4112x16 outside 1..4096");
}

class VideoPlayerTest : public testsupport::HeadlessWorld {
protected:
    engine::VideoPlayer& Player(const std::string& url) {
        engine::GameObject& o = world().CreateObject("Video");
        image = &o.AddComponent<engine::RawImage>();
        auto& p = o.AddComponent<engine::VideoPlayer>();
        p.url = url;
        p.loopPointReached.Add(this, [this] { ++ends; });
        p.errorReceived.Add(this, [this] { ++errors; });
        return p;
    }
    engine::RawImage* image = nullptr;
    int ends = 0, errors = 0;
};

TEST_F(VideoPlayerTest, FramesAdvanceOnTheFrameClockIntoTheImage) {
    auto& p = Player(kClip);
    ASSERT_TRUE(p.Play());
    ASSERT_NE(image->texture, nullptr);
    EXPECT_EQ(image->texture, p.texture());
    EXPECT_EQ(p.frame(), 1);
    const unsigned shown = image->texture->revision;
    Frames(60);  // one second at 60 frames a second: 25 more frames of the clip are due
    EXPECT_EQ(p.frame(), 26);
    EXPECT_EQ(image->texture->revision, shown + 25);
    EXPECT_EQ(ends, 0);
}

TEST_F(VideoPlayerTest, TheEndOfAClipIsReportedAndStopsAPlayerThatDoesNotLoop) {
    auto& p = Player(kClip);
    ASSERT_TRUE(p.Play());
    Frames(180);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_NE(image->texture, nullptr);  // the last frame stays
}

TEST_F(VideoPlayerTest, ALoopingPlayerStartsOverAndReportsEachEnd) {
    auto& p = Player(kClip);
    p.isLooping = true;
    ASSERT_TRUE(p.Play());
    Frames(60 * 5);  // two and a half clips
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(VideoPlayerTest, AHandlerOfTheEndCanChainTheNextClip) {
    auto& p = Player(kClip);
    int chained = 0;
    p.loopPointReached.Add(&chained, [&] {
        if (chained++ == 0) p.Play();  // same file: plays again from the start
    });
    ASSERT_TRUE(p.Play());
    Frames(130);
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_GT(p.frame(), 1);
}

TEST_F(VideoPlayerTest, AFileThatCannotBeOpenedReportsAnErrorAndShowsNothing) {
    auto& p = Player("/nonexistent/clip.mp4");
    EXPECT_FALSE(p.Play());
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(p.error().empty());
    EXPECT_EQ(image->texture, nullptr);
    Frames(10);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(p.isPlaying());
}

}  // namespace
