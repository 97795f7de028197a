/*
 * Exercises video at two levels: VideoDecoder directly, which opens a file, checks it against
 * limits and hands out one frame per call, and VideoPlayer, which draws on the world's frame clock
 * and puts its texture into a RawImage. The decoder tests feed it good, damaged, disguised and
 * oversized files and compare the exact error text. The player tests start a clip with Play, run a
 * number of world frames and count the end and error events collected by the fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

extern "C" {
#include <libavutil/mem.h>
}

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

// NextFrame returns false at the end of the clip without spoiling the texture, so the last picture
// can still be inspected after the loop. Rewind must bring back exactly the pixels of the first
// frame.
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
        // The same texture is filled by each call, so the first picture has to be copied out
        // before the next one overwrites it.
        if (frames++ == 0) first = frame.pixels;
    }
    EXPECT_EQ(frames, kClipFrames);
    EXPECT_TRUE(frame.valid());
    // Each decoded frame raises the revision by one from zero, and the failing call at the end
    // adds nothing: 50 frames give revision 50.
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
    // The height of 16 is within range and the width of 4112 is 16 over the cap of 4096, so only
    // the width can cause the refusal.
    const std::string make = std::string(TILECHASE_CREATIVE_MAKER) + " --clip " + wide.string() +
                             " --width 4112 --height 16 --seconds 1";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    engine::VideoDecoder decoder;
    EXPECT_FALSE(decoder.Open(wide));
    EXPECT_EQ(decoder.error(), "video size 4112x16 outside 1..4096");
}

const std::string kCreatives = std::string(TILECHASE_FIXTURES) + "/creatives";

TEST(VideoDecoderTest, OnlyAnMp4OrMovFileIsOpenedAndNothingItNames) {
    testsupport::TempFolder folder{"video-playlists"};
    std::filesystem::copy_file(kClip, folder / "promo.mp4");
    const auto concat = folder / "list.mp4";
    // The list names a real clip copied next to it. A reader that followed the list would find
    // something to play, so the refusal cannot come from a missing file.
    std::ofstream(concat) << "ffconcat version 1.0\nfile promo.mp4\n";
    // hls-self names itself as a variant (FFmpeg's playlist reader then allocates without end);
    // hls-local plays a clip elsewhere on the disk through the playlist.
    for (const std::string& path :
         {kCreatives + "/hls-self.mp4", kCreatives + "/hls-local.mp4", concat.string(),
          kCreatives + "/radiance-truncated.hdr",
          std::string(TILECHASE_RESOURCES) + "/../tools/backend/tovaniads/ads/101/icon.png"}) {
        engine::VideoDecoder decoder;
        EXPECT_FALSE(decoder.Open(path)) << path;
        // The same message for each path shows that the file's format decides, before a later
        // decoding step gets a chance to fail in its own way.
        EXPECT_EQ(decoder.error(), path + " is not an MP4 or MOV file");
        EXPECT_FALSE(engine::VideoDecoder::Probe(path).empty()) << path;
    }
}

// Opening a FIFO for reading normally blocks until a writer appears, and none ever does here. The
// kind of file must therefore be checked without such an open, or this test would hang.
TEST(VideoDecoderTest, AFifoOrAFolderAtThePathIsRefusedWithoutWaiting) {
    testsupport::TempFolder folder{"video-fifo"};
    const auto fifo = folder / "clip.mp4";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& path : {fifo, folder.path()}) {
        engine::VideoDecoder decoder;
        EXPECT_FALSE(decoder.Open(path));
        EXPECT_EQ(decoder.error(), path.string() + " is not a regular file");
    }
}

TEST(VideoDecoderTest, AClipOverAnyOfItsLimitsIsNotPlayed) {
    // The clip: 320 x 180, 50 frames, one file of about 64 KB.
    using Limits = engine::VideoDecoder::Limits;
    const struct {
        const char* name;
        Limits limits;
        std::string openError;  // empty: opens, and the first frame then fails with frameError
        std::string frameError;
    } cases[] = {
        {"within every limit", Limits{}, "", ""},
        {"exactly its frames", Limits{.maxFrames = 50}, "", ""},
        {"one frame too many", Limits{.maxFrames = 49}, "video of 50 frames, more than 49", ""},
        {"one pixel too wide", Limits{.maxSide = 319}, "video size 320x180 outside 1..319", ""},
        {"file too large", Limits{.maxFileBytes = 1000}, kClip + " is larger than 1000 bytes", ""},
        {"frames too large", Limits{.maxPacketBytes = 64}, "", "a frame of more than 64 bytes"},
    };
    // Open is expected to succeed exactly when openError is empty. The row with 64-byte packets
    // passes Open and fails only on the first NextFrame, because that limit concerns the data of a
    // single frame. The frame limit is inclusive: 50 frames pass with maxFrames 50 and fail with
    // 49.
    for (const auto& c : cases) {
        engine::VideoDecoder decoder;
        EXPECT_EQ(decoder.Open(kClip, c.limits), c.openError.empty()) << c.name;
        EXPECT_EQ(decoder.error(), c.openError) << c.name;
        if (!decoder.isOpen()) continue;
        engine::Texture2D frame;
        EXPECT_EQ(decoder.NextFrame(frame), c.frameError.empty()) << c.name;
        EXPECT_EQ(decoder.error(), c.frameError) << c.name;
        // Probe opens the clip and decodes one frame by itself, so it must end with the same text
        // as the two steps done by hand.
        EXPECT_EQ(engine::VideoDecoder::Probe(kClip, c.limits), c.frameError) << c.name;
    }
}

TEST(VideoDecoderTest, OpeningAClipCapsEveryBlockFFmpegAllocates) {
    engine::VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(kClip)) << decoder.error();
    // The block is requested straight from FFmpeg, not through the decoder, because the cap is a
    // setting of the library that holds for the whole process once a clip has been opened.
    void* over = av_malloc(engine::VideoDecoder::kMaxAllocBytes + 1);
    EXPECT_EQ(over, nullptr);
    // av_free accepts null, so this line is right whether or not the expectation above held.
    av_free(over);
    void* within = av_malloc(std::size_t{1} << 20);
    EXPECT_NE(within, nullptr);
    av_free(within);
}

TEST(VideoDecoderTest, AProbeOpensTheClipAndDecodesItsFirstFrame) {
    testsupport::TempFolder folder{"video-probe"};
    std::ifstream in(kClip, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const auto cut = folder / "cut.mp4";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);  // its index is at the end
    EXPECT_EQ(engine::VideoDecoder::Probe(kClip), "");
    EXPECT_NE(engine::VideoDecoder::Probe(cut), "");
    EXPECT_NE(engine::VideoDecoder::Probe(folder / "missing.mp4"), "");
}

class VideoPlayerTest : public testsupport::HeadlessWorld {
protected:
    // Builds an object with an image and a player, and counts the player's events in the fixture.
    // Nothing plays yet, so a test can still set looping or add handlers before it calls Play.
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
    // Play has already decoded and shown the first frame before any world frame runs, so counting
    // starts at 1 and a second later reaches 1 + 25 = 26.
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
    // 180 frames are three seconds, one more than the clip lasts, which would expose an end
    // reported twice.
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
    // The five seconds pass the clip's end at about two and four seconds; the third round is still
    // running.
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(VideoPlayerTest, AHandlerOfTheEndCanChainTheNextClip) {
    auto& p = Player(kClip);
    int chained = 0;
    p.loopPointReached.Add(&chained, [&] {
        // Play is called from inside the end event, so the player must not stop itself after its
        // handlers return. The counter limits this to one restart.
        if (chained++ == 0) p.Play();  // same file: plays again from the start
    });
    ASSERT_TRUE(p.Play());
    // 130 frames are about 2.17 seconds: the first round ends near frame 120, and the remaining
    // ten or so are enough for the second round to move past its first frame.
    Frames(130);
    EXPECT_EQ(chained, 1);
    EXPECT_TRUE(p.isPlaying());
    EXPECT_GT(p.frame(), 1);
}

TEST_F(VideoPlayerTest, AFileThatCannotBeOpenedReportsAnErrorAndShowsNothing) {
    auto& p = Player("/nonexistent/clip.mp4");
    EXPECT_FALSE(p.Play());
    // The failure is reported during Play itself, and the frames run later must not turn it into
    // an end event.
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(p.error().empty());
    EXPECT_EQ(image->texture, nullptr);
    Frames(10);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(p.isPlaying());
}

}  // namespace
