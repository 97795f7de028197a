#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Texture2D.h"

namespace engine {

/// Decodes pictures into RGBA textures with stb_image, but only the two formats the game's
/// pictures come in, PNG and JPEG. The format is told from the signature bytes before
/// stb_image sees the data: stb_image also reads HDR, PSD, PIC, PNM, TGA, GIF and BMP, and
/// its HDR reader loops for ever on a truncated scanline, so those never reach it. Every
/// failure is a refusal text; nothing throws. Main thread only (stb_image keeps its failure
/// reason in a global).
class ImageDecoder {
public:
    enum class Format { Unknown, Png, Jpeg };

    /// Largest side decoded unless the caller names another; a header claiming more is
    /// refused without decoding.
    static constexpr int kMaxSide = 4096;
    /// Largest file read by DecodeFile unless the caller names another, in bytes.
    static constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

    struct Result {
        std::shared_ptr<Texture2D> texture;  ///< the picture at its own size, or null
        std::string refusal;                 ///< why there is no picture; empty with one
    };

    /// PNG when `bytes` start with the PNG signature (89 50 4E 47 0D 0A 1A 0A), JPEG when they
    /// start with a JPEG start-of-image marker followed by another marker (FF D8 FF).
    static Format Sniff(std::string_view bytes);

    /// The picture in `bytes`. Refusals: "not a PNG or JPEG image" (by its first bytes), "not
    /// an image" (a signature with no readable header), "image larger than the cap" (a side
    /// over `maxSide`), "image does not decode".
    static Result Decode(std::string_view bytes, int maxSide = kMaxSide);

    /// As Decode, for the regular file at `path` (read without blocking, at most `maxBytes`);
    /// "unreadable" when it cannot be read, "empty file" when it holds nothing.
    static Result DecodeFile(const std::filesystem::path& path, std::size_t maxBytes = kMaxFileBytes,
                             int maxSide = kMaxSide);
};

}  // namespace engine
