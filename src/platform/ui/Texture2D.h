#pragma once

#include <cstdint>
#include <vector>

namespace engine {

/// Pixels for the screen: RGBA, 8 bits a channel, rows from the top. Whoever changes the
/// pixels after the texture was first shown bumps `revision`, so the window uploads it again.
struct Texture2D {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes
    unsigned revision = 0;

    bool valid() const {
        return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * height * 4;
    }
};

}  // namespace engine
