#pragma once

#include "platform/json/JsonFields.h"

namespace engine {

/// A UI colour: RGBA, each 0..1 (straight, not premultiplied alpha).
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

/// Reads "key": [r, g, b] or [r, g, b, a]; absent or malformed keeps `out`.
template <class J>
bool Read(const J& j, const char* key, Color& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() < 3 || it->size() > 4) return false;
    for (const auto& v : *it)
        if (!v.is_number()) return false;
    out = {(*it)[0].template get<float>(), (*it)[1].template get<float>(), (*it)[2].template get<float>(),
           it->size() == 4 ? (*it)[3].template get<float>() : 1.0f};
    return true;
}

}  // namespace engine
