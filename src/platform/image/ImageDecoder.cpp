/*
 * Turns PNG or JPEG bytes into a four-channel texture through a row of checks that get costlier:
 * signature, byte count, header dimensions, then the full decode. DecodeFile puts a capped file
 * read in front and hands the bytes on to Decode. Nothing is kept between calls, and a Result
 * carries either a texture or a refusal text.
 */
#include "platform/image/ImageDecoder.h"

#include <stb/stb_image.h>

#include <climits>

#include "platform/files/Files.h"

namespace engine {

namespace {

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::string_view kJpegStart{"\xff\xd8\xff", 3};

ImageDecoder::Result Refused(std::string why) { return {nullptr, std::move(why)}; }

}  // namespace

ImageDecoder::Format ImageDecoder::Sniff(std::string_view bytes) {
    if (bytes.starts_with(kPngSignature)) return Format::Png;
    if (bytes.starts_with(kJpegStart)) return Format::Jpeg;
    return Format::Unknown;
}

ImageDecoder::Result ImageDecoder::Decode(std::string_view bytes, int maxSide) {
    if (Sniff(bytes) == Format::Unknown) return Refused("not a PNG or JPEG image");
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return Refused("image larger than the cap");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return Refused("not an image");
    // The sides come from the header alone, so an oversized picture is refused before its pixels
    // are decoded: 5000 x 10 fails a maxSide of 4096.
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return Refused("image larger than the cap");
    // The last argument asks for four channels whatever the file holds, which is why the copy
    // below counts w * h * 4 bytes and ignores `channels`.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) return Refused("image does not decode");
    auto texture = std::make_shared<Texture2D>();
    texture->width = w;
    texture->height = h;
    // Casting w first makes the whole product a size_t; in int, 30000 x 30000 x 4 would overflow.
    texture->pixels.assign(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return {std::move(texture), {}};
}

ImageDecoder::Result ImageDecoder::DecodeFile(const std::filesystem::path& path, std::size_t maxBytes, int maxSide) {
    const Files::ReadResult read = Files::Read(path, maxBytes);
    if (read.status == Files::ReadStatus::TooLarge)
        return Refused("larger than " + std::to_string(maxBytes) + " bytes");
    if (read.status != Files::ReadStatus::Ok) return Refused("unreadable");
    if (read.content.empty()) return Refused("empty file");
    return Decode(read.content, maxSide);
}

}  // namespace engine
