#pragma once

#include <string>

namespace engine {

/// A flat-coloured surface. Colours are linear RGBA, each 0..1.
struct Material {
    std::string name;
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Material&) const = default;
};

}  // namespace engine
