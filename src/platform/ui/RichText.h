#pragma once

#include <string>
#include <vector>

#include "platform/ui/Color.h"

namespace engine {

/// Splits a label's rich-text markup into coloured spans. Recognised tags: <color=#rrggbb>,
/// <color=#rrggbbaa>, <color=name> (red, green, blue, white, black, yellow, cyan, magenta,
/// grey, orange, navy) with </color>, nesting allowed; <b>, <i>, <size=n> and their closing
/// tags are removed without effect. Anything else, including a malformed tag, stays as text.
class RichText {
public:
    struct Span {
        std::string text;
        Color color;
        bool operator==(const Span&) const = default;
    };
    static std::vector<Span> Parse(const std::string& text, Color base);
    /// The text without its recognised tags.
    static std::string Strip(const std::string& text);
};

}  // namespace engine
