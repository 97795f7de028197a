/*
 * Loads a label's fields from a template and maps alignment names to TextAnchor values through a
 * fixed table.
 */
#include "platform/ui/Text.h"
#include "platform/resources/AuthoredValues.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
namespace {
constexpr std::array<std::pair<const char*, TextAnchor>, 9> kAnchors{{
    {"UpperLeft", TextAnchor::UpperLeft},
    {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter},
    {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},
    {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
}};
}  // namespace

bool ParseTextAnchor(const std::string& name, TextAnchor& out) {
    // Names must match exactly, including case; `out` is written only on a match.
    for (const auto& [n, a] : kAnchors) {
        if (name == n) {
            out = a;
            return true;
        }
    }
    return false;
}

void Text::Configure(const Json& j) {
    Widget::Configure(j);
    Read(j, "text", text_);
    // Unlike the other keys, the font size is read through AuthoredValues with the bounds 1 and
    // 1000.
    AuthoredValues::Read(j, "fontSize", fontSize, {1, 1000});
    Read(j, "color", color);
    Read(j, "richText", richText);
    Read(j, "shadowColor", shadowColor);
    std::string a;
    // The result can be ignored: an unknown name leaves the alignment as it was.
    if (Read(j, "alignment", a)) ParseTextAnchor(a, alignment);
}

}  // namespace engine
