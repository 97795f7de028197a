/*
 * Writes small sound files with libsndfile into a temporary resource root and loads them back
 * through AudioClip. Loading reads the header and caches the clip by resource path; the samples of
 * a file are decoded when first asked for. The root and the cache are shared by the process, so
 * the fixture sets the one and clears the other around each test.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <functional>

#include "platform/audio/AudioClip.h"
#include "platform/resources/Resources.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::AudioClip;

// Steps by 37, wraps at 20000 and shifts down, so values run from -10000 to 9999: index 0 gives
// -10000, index 1 gives -9963 and index 541 wraps to -9983. The same length gives the same data,
// so tests can compare against a second call.
std::vector<std::int16_t> Ramp(std::size_t n) {
    std::vector<std::int16_t> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::int16_t>(static_cast<int>(i * 37 % 20000) - 10000);
    return s;
}

void WriteSound(const std::filesystem::path& file, int format, int rate, int channels,
                const std::vector<std::int16_t>& s) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    // A fatal assertion in a helper only leaves the helper; the calling test carries on and fails
    // again at its own load.
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    // The call counts frames, not samples: 8820 samples in two channels are 4410 frames.
    sf_writef_short(sf, s.data(), static_cast<sf_count_t>(s.size()) / channels);
    // Closing completes the file and its header, so it must happen before a test loads the clip.
    sf_close(sf);
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(folder.path());
        // Tests reuse short names in different folders, and a cached clip would be returned in
        // place of the new file.
        AudioClip::ClearCache();
    }
    void TearDown() override { AudioClip::ClearCache(); }
    testsupport::TempFolder folder{"audio-clip"};
};

TEST_F(AudioClipTest, WavDecodesToTheSamplesWritten) {
    const auto samples = Ramp(2 * 4410);
    WriteSound(folder / "Beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, samples);
    auto clip = AudioClip::Load("Beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Beep");
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frames(), 4410u);
    EXPECT_NEAR(clip->lengthSeconds(), 0.2, 1e-9);
    // 16-bit PCM is lossless, so the samples can be compared exactly.
    EXPECT_EQ(clip->samples(), samples);
}

TEST_F(AudioClipTest, AFileClipKnowsItsLengthFromTheHeaderAndDecodesOnlyWhenItsSamplesAreAskedFor) {
    const auto samples = Ramp(4410);
    WriteSound(folder / "Hit.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 22050, 1, samples);
    auto clip = AudioClip::Load("Hit");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 4410u);
    EXPECT_NEAR(clip->lengthSeconds(), 0.2, 1e-9);
    EXPECT_FALSE(clip->decoded());
    // Vorbis is lossy, so only the number of samples is compared, not their values.
    EXPECT_EQ(clip->samples().size(), samples.size());
    EXPECT_TRUE(clip->decoded());
    EXPECT_EQ(&AudioClip::Load("Hit")->samples(), &clip->samples()) << "decoded once, shared";
}

TEST_F(AudioClipTest, AFileChangedAfterItsHeaderWasReadDecodesNoMoreThanItStillHolds) {
    // The 4000 frames of the header act as an upper limit. Cutting the file to 44 header bytes
    // plus 1000 two-byte samples gives 1000, while a file grown to 8000 still gives 4000. A
    // changed channel count or a removed file gives no samples and a warning.
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> change;
        std::size_t frames;
        bool warned;
    } cases[] = {
        {"cut short", [](const auto& f) { std::filesystem::resize_file(f, 44 + 2 * 1000); }, 1000, false},
        {"grown longer", [](const auto& f) { WriteSound(f, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, Ramp(8000)); },
         4000, false},
        {"now stereo", [](const auto& f) { WriteSound(f, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, Ramp(800)); }, 0,
         true},
        {"removed", [](const auto& f) { std::filesystem::remove(f); }, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioClip::ClearCache();
        const auto file = folder / "Step.wav";
        WriteSound(file, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, Ramp(4000));
        auto clip = AudioClip::Load("Step");
        ASSERT_TRUE(clip);
        // The change must fall between Load, which has read the header, and samples(), which opens
        // the file again. The log capture starts after it, so only messages from decoding count.
        c.change(file);
        testsupport::LogCapture log;
        EXPECT_EQ(clip->samples().size(), c.frames);
        EXPECT_EQ(clip->frames(), 4000u) << "the length stays the header's";
        EXPECT_EQ(!log.lines.empty(), c.warned);
    }
}

TEST_F(AudioClipTest, OggIsPreferredOverWavAndDecodedOncePerProcess) {
    WriteSound(folder / "Loop.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, Ramp(800));
    WriteSound(folder / "Loop.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, Ramp(44100));
    auto clip = AudioClip::Load("Loop");
    ASSERT_TRUE(clip);
    // The two files differ in rate, so 44100 proves that the Ogg file was chosen over the 8000 Hz
    // WAV.
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_EQ(clip->frames(), 44100u);
    EXPECT_EQ(AudioClip::Load("Loop"), clip);
}

TEST_F(AudioClipTest, PreloadCachesEveryClipUnderAFolderByItsResourcePath) {
    std::filesystem::create_directories(folder / "Audio" / "SFX");
    WriteSound(folder / "Audio" / "SFX" / "Click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, Ramp(80));
    WriteSound(folder / "Audio" / "Loop.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 8000, 1, Ramp(800));
    std::ofstream(folder / "Audio" / "Notes.txt") << "not a sound";
    std::ofstream(folder / "Outside.wav") << "not under the folder";
    EXPECT_EQ(AudioClip::Preload("Audio"), 2u);
    // With the files gone, the loads below can succeed only from what Preload cached.
    std::filesystem::remove_all(folder / "Audio");
    for (const char* path : {"Audio/SFX/Click", "Audio/Loop"}) {
        SCOPED_TRACE(path);
        auto clip = AudioClip::Load(path);
        ASSERT_TRUE(clip) << "served from the cache once the file is gone";
        EXPECT_EQ(clip->name(), path);
    }
}

TEST_F(AudioClipTest, UnreadableFilesGiveNoClipAndAWarning) {
    std::ofstream(folder / "Noise.wav") << "RIFF....not a wave at all";
    // This file and the next are valid sounds that libsndfile can write; they are refused for
    // having four channels and for a rate of 4000 Hz.
    WriteSound(folder / "Surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 4, Ramp(400));
    WriteSound(folder / "Slow.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4000, 1, Ramp(400));
    for (const char* path : {"Noise", "Surround", "Slow", "Missing"}) {
        SCOPED_TRACE(path);
        testsupport::LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr);
        EXPECT_FALSE(log.lines.empty());
    }
}

TEST_F(AudioClipTest, SamplesInMemoryMustFitTheFormat) {
    // The refused rows differ in their reason: 101 samples do not divide into stereo frames, 99
    // samples do divide by three but three channels are not accepted, and 7999 and 192001 Hz fall
    // outside the accepted rates.
    struct Case {
        int rate, channels;
        std::size_t samples;
        bool made;
    } cases[] = {
        {8000, 1, 100, true}, {48000, 2, 100, true}, {8000, 2, 101, false},
        {8000, 3, 99, false}, {7999, 1, 100, false}, {192001, 1, 100, false},
    };
    testsupport::LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.channels << " ch " << c.samples);
        EXPECT_EQ(AudioClip::FromSamples("x", c.rate, c.channels, Ramp(c.samples)) != nullptr, c.made);
    }
}

}  // namespace
