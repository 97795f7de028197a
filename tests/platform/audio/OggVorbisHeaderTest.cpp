/*
 * Compares the rate, channel count and length that OggVorbisHeader reads from a file with what
 * libsndfile reports for it. The files are clips written on the spot and the sounds in the
 * resource folder. A last test damages a good file in several ways and expects no header, the
 * answer that leaves the file to libsndfile.
 */
#include "platform/audio/OggVorbisHeader.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <functional>
#include <vector>

#include "support/TempFolder.h"

namespace {

using engine::OggVorbisHeader;

void WriteOgg(const std::filesystem::path& file, int rate, int channels, std::size_t frames) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr) << sf_strerror(nullptr);
    std::vector<std::int16_t> s(frames * static_cast<std::size_t>(channels));
    // Remainders from 0 to 29999 shifted down by 15000 fit a 16-bit sample; index 1 gives -7081.
    // The signal varies strongly, so the encoder has real data to store in its pages.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>((i * 7919) % 30000) - 15000;
    sf_writef_short(sf, s.data(), static_cast<sf_count_t>(frames));
    sf_close(sf);
}

/// What libsndfile reads from the same file: rate, channels, frames.
SF_INFO SndfileInfo(const std::filesystem::path& file) {
    // libsndfile expects the format field to be zero when it opens a file for reading, so the
    // struct is cleared first.
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    EXPECT_NE(sf, nullptr) << file << ": " << sf_strerror(nullptr);
    // The check above does not end the function, so a file that failed to open must not be closed;
    // the caller then gets an info of zeros.
    if (sf) sf_close(sf);
    return info;
}

void ExpectSameAsSndfile(const std::filesystem::path& file) {
    SCOPED_TRACE(file.string());
    const std::optional<OggVorbisHeader> header = OggVorbisHeader::Read(file);
    ASSERT_TRUE(header);
    const SF_INFO info = SndfileInfo(file);
    EXPECT_EQ(header->sampleRate, info.samplerate);
    EXPECT_EQ(header->channels, info.channels);
    EXPECT_EQ(header->frames, static_cast<std::uint64_t>(info.frames));
}

std::vector<unsigned char> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // file is read back.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

TEST(OggVorbisHeaderTest, FormatAndLengthAgreeWithLibsndfileForWrittenClips) {
    testsupport::TempFolder folder{"ogg-header"};
    struct Case {
        // The lengths run from a single frame to 300000, so the total has to be right both for a
        // tiny stream and for one much longer.
        int rate, channels;
        std::size_t frames;
    } cases[] = {{8000, 1, 1}, {22050, 1, 4410}, {44100, 2, 44100}, {48000, 2, 123457}, {11025, 1, 300000}};
    for (const Case& c : cases) {
        const auto file = folder / ("clip-" + std::to_string(c.rate) + "-" + std::to_string(c.frames) + ".ogg");
        WriteOgg(file, c.rate, c.channels, c.frames);
        ExpectSameAsSndfile(file);
        EXPECT_EQ(OggVorbisHeader::Read(file)->frames, c.frames);
    }
}

TEST(OggVorbisHeaderTest, FormatAndLengthAgreeWithLibsndfileForEveryShippedSound) {
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TILECHASE_RESOURCES "/Audio")) {
        if (entry.path().extension() != ".ogg") continue;
        ExpectSameAsSndfile(entry.path());
        ++seen;
    }
    // Without this, an empty folder would pass with nothing compared.
    EXPECT_GT(seen, 0);
}

TEST(OggVorbisHeaderTest, AnythingButAWholePlainStreamIsLeftToLibsndfile) {
    testsupport::TempFolder folder{"ogg-header-bad"};
    const auto good = folder / "good.ogg";
    WriteOgg(good, 22050, 1, 22050);
    const std::vector<unsigned char> bytes = Bytes(good);
    // Shows that the untouched file is readable, so a refusal below comes from the change alone.
    ASSERT_TRUE(OggVorbisHeader::Read(good));
    using Change = std::function<void(std::vector<unsigned char>&)>;
    // In the identification row, the first Ogg page has a 27-byte header and one segment entry, so
    // its packet starts at byte 28. The packet type, the word vorbis and the version take 11
    // bytes, which makes byte 39 the channel count. Changing it, or a byte of the last page, also
    // makes the page checksum wrong.
    struct Case {
        const char* name;
        Change change;
    } cases[] = {
        {"empty", [](auto& b) { b.clear(); }},
        {"cut inside the first page", [](auto& b) { b.resize(40); }},
        {"cut before the last page ends", [](auto& b) { b.resize(b.size() - 10); }},
        {"a byte of the last page changed", [](auto& b) { b[b.size() - 5] ^= 0x55; }},
        {"garbage after the last page", [](auto& b) { b.insert(b.end(), {'O', 'g', 'g', 'S', 0, 0, 0}); }},
        {"identification header changed", [](auto& b) { b[28 + 11] = 3; }},
        {"not Ogg", [](auto& b) { b.assign({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each change works on its own copy, so damage does not add up from row to row.
        std::vector<unsigned char> changed = bytes;
        c.change(changed);
        const auto file = folder / "changed.ogg";
        Write(file, changed);
        EXPECT_FALSE(OggVorbisHeader::Read(file));
    }
    // A missing file gives an empty result, like a damaged one, and does not throw.
    EXPECT_FALSE(OggVorbisHeader::Read(folder / "missing.ogg"));
}

}  // namespace
