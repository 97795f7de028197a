/*
 * Checks that ImageDecoder accepts PNG and JPEG only, and that it answers with either a texture or
 * a refusal text. Pictures are encoded in memory by Picture, while the truncated HDR file is a
 * fixture read from disk. The tests follow a picture through its stages: the signature, the cap on
 * its sides, the decoding, and for files also the opening and a cap on the bytes. Inputs that
 * could hang a reader, the HDR picture and a FIFO, must be refused and not waited on.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image/ImageDecoder.h"
#include "support/TempFolder.h"

namespace {

using engine::ImageDecoder;
using Format = ImageDecoder::Format;

/// A truncated Radiance HDR picture: stb_image's HDR reader loops for ever on its scanline.
const std::string kTruncatedHdr = std::string(TILECHASE_FIXTURES) + "/creatives/radiance-truncated.hdr";

// Bmp and Tga produce well-formed pictures that the decoder must still refuse.
enum class Writer { Png, Jpeg, Bmp, Tga };

/// A w x h picture of one colour in the format `writer` stands for, made with stb_image_write.
std::string Picture(Writer writer, int w, int h, unsigned char r = 30, unsigned char g = 160, unsigned char b = 220) {
    // Three bytes per pixel without row padding. The cast comes first so that the product is
    // worked out in size_t and not in int.
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
    for (std::size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = r;
        rgb[i + 1] = g;
        rgb[i + 2] = b;
    }
    std::string out;
    // stb_image_write may hand over its output in several pieces, so each is appended. The lambda
    // captures nothing because it must convert to a C function pointer; the string comes in
    // through the context pointer.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    switch (writer) {
        // The last argument is the length of a row in bytes, 21 for a picture 7 pixels wide.
        case Writer::Png: stbi_write_png_to_func(append, &out, w, h, 3, rgb.data(), w * 3); break;
        // Quality 95 of 100 keeps the colour close enough for the tolerance used in the decoding
        // test.
        case Writer::Jpeg: stbi_write_jpg_to_func(append, &out, w, h, 3, rgb.data(), 95); break;
        case Writer::Bmp: stbi_write_bmp_to_func(append, &out, w, h, 3, rgb.data()); break;
        case Writer::Tga: stbi_write_tga_to_func(append, &out, w, h, 3, rgb.data()); break;
    }
    return out;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The empty braces make the end-of-stream iterator, so the whole file is read, NUL bytes
    // included.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImageDecoderTest, TheFormatIsToldByTheSignatureBytesAlone) {
    // A PNG needs all 8 signature bytes: 8 with nothing after them are enough, 7 are not. For JPEG
    // the two start bytes ff d8 do not suffice when 00 follows. Explicit lengths keep that 00 in
    // the string.
    const struct {
        const char* name;
        std::string bytes;
        Format format;
    } cases[] = {
        {"png", Picture(Writer::Png, 3, 2), Format::Png},
        {"jpeg", Picture(Writer::Jpeg, 3, 2), Format::Jpeg},
        {"png signature only", std::string("\x89PNG\r\n\x1a\n", 8), Format::Png},
        {"png signature cut short", std::string("\x89PNG\r\n\x1a", 7), Format::Unknown},
        {"jpeg start without a marker after it", std::string("\xff\xd8\x00", 3), Format::Unknown},
        {"radiance hdr", Bytes(kTruncatedHdr), Format::Unknown},
        {"bmp", Picture(Writer::Bmp, 3, 2), Format::Unknown},
        {"tga", Picture(Writer::Tga, 3, 2), Format::Unknown},
        {"gif", "GIF89a\x01\x00\x01\x00", Format::Unknown},
        {"empty", "", Format::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(ImageDecoder::Sniff(c.bytes), c.format) << c.name;
}

TEST(ImageDecoderTest, APngAndAJpegDecodeToRgbaAtTheirOwnSize) {
    const auto png = ImageDecoder::Decode(Picture(Writer::Png, 7, 5, 30, 160, 220));
    ASSERT_NE(png.texture, nullptr) << png.refusal;
    EXPECT_TRUE(png.refusal.empty());
    EXPECT_EQ(png.texture->width, 7);
    EXPECT_EQ(png.texture->height, 5);
    ASSERT_TRUE(png.texture->valid());
    // The first four bytes are the first pixel. The source has no alpha channel, so the decoder
    // fills in 255.
    EXPECT_EQ(std::vector<std::uint8_t>(png.texture->pixels.begin(), png.texture->pixels.begin() + 4),
              (std::vector<std::uint8_t>{30, 160, 220, 255}));

    const auto jpeg = ImageDecoder::Decode(Picture(Writer::Jpeg, 16, 9, 30, 160, 220));
    ASSERT_NE(jpeg.texture, nullptr) << jpeg.refusal;
    EXPECT_EQ(jpeg.texture->width, 16);
    EXPECT_EQ(jpeg.texture->height, 9);
    ASSERT_TRUE(jpeg.texture->valid());
    // Index 1 is the green value of the first pixel; 152 to 168 passes.
    EXPECT_NEAR(jpeg.texture->pixels[1], 160, 8);  // lossy, but the colour survives
}

TEST(ImageDecoderTest, EveryOtherFormatIsRefusedBeforeTheDecoderSeesIt) {
    // stb_image would decode the BMP and the TGA and hang on the HDR file.
    const struct {
        const char* name;
        std::string bytes;
        const char* refusal;
    } cases[] = {
        {"radiance hdr", Bytes(kTruncatedHdr), "not a PNG or JPEG image"},
        {"bmp", Picture(Writer::Bmp, 4, 4), "not a PNG or JPEG image"},
        {"tga", Picture(Writer::Tga, 4, 4), "not a PNG or JPEG image"},
        {"text", "<html>hello</html>", "not a PNG or JPEG image"},
        {"png signature and nothing else", std::string("\x89PNG\r\n\x1a\n", 8), "not an image"},
        {"png cut in half", Picture(Writer::Png, 64, 64).substr(0, 60), "image does not decode"},
    };
    for (const auto& c : cases) {
        const auto result = ImageDecoder::Decode(c.bytes);
        EXPECT_EQ(result.texture, nullptr) << c.name;
        EXPECT_EQ(result.refusal, c.refusal) << c.name;
    }
}

TEST(ImageDecoderTest, APictureClaimingMoreThanTheCapIsRefusedWithoutDecoding) {
    // The cap applies to each side and not to the area: 40 x 10 passes at 40 although it has 400
    // pixels, and fails at 39 because of its width. The JPEG is upright, so there the height is
    // what exceeds the cap.
    const std::string png = Picture(Writer::Png, 40, 10);
    EXPECT_EQ(ImageDecoder::Decode(png, 39).refusal, "image larger than the cap");
    EXPECT_NE(ImageDecoder::Decode(png, 40).texture, nullptr);
    const std::string jpeg = Picture(Writer::Jpeg, 10, 40);
    EXPECT_EQ(ImageDecoder::Decode(jpeg, 39).refusal, "image larger than the cap");
}

TEST(ImageDecoderTest, FilesAreReadWithoutBlockingAndWithinTheirCap) {
    testsupport::TempFolder folder{"image"};
    // Returns the path so that the table below can create its files while it is being built.
    const auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return folder / name;
    };
    const auto fifo = folder / "fifo.png";
    // Nobody opens the writing end, so a blocking open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string png = Picture(Writer::Png, 5, 5);
    // The cap counts the file's bytes and is inclusive: a file of exactly png.size() bytes passes,
    // and with a cap one lower the refusal names that cap.
    const struct {
        const char* name;
        std::filesystem::path path;
        std::size_t cap;
        std::string refusal;
    } cases[] = {
        {"picture", write("ok.png", png), png.size(), ""},
        {"over the cap", write("big.png", png), png.size() - 1,
         "larger than " + std::to_string(png.size() - 1) + " bytes"},
        {"empty", write("empty.png", ""), 100, "empty file"},
        {"missing", folder / "missing.png", 100, "unreadable"},
        {"fifo", fifo, 100, "unreadable"},
        {"folder", folder.path(), 100, "unreadable"},
        {"hdr", kTruncatedHdr, 1000, "not a PNG or JPEG image"},
    };
    for (const auto& c : cases) {
        const auto result = ImageDecoder::DecodeFile(c.path, c.cap);
        EXPECT_EQ(result.refusal, c.refusal) << c.name;
        // A texture is there exactly when no refusal is expected.
        EXPECT_EQ(result.texture != nullptr, c.refusal.empty()) << c.name;
    }
}

}  // namespace
