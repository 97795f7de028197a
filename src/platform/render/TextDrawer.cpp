/*
 * Lays a text out afresh on each draw and emits it as coloured runs. The spans are joined into one
 * plain string with a parallel colour per byte, the string is cut at newlines and wrapped into
 * lines, and each line is placed by the alignment. Byte offsets into the plain string tie lines,
 * colours and glyph runs together, so the two containers must stay the same length.
 */
#include "platform/render/TextDrawer.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace engine::render {
namespace {

struct Line {
    std::size_t begin, end;  ///< byte range in the plain text
    float width;
};

ImU32 Pack(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }

/// Greedy word wrap of plain[begin, end) at `maxWidth`.
void WrapParagraph(ImFont* font, float size, const std::string& plain, std::size_t begin, std::size_t end,
                   float maxWidth, std::vector<Line>& out) {
    auto width = [&](std::size_t b, std::size_t e) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, plain.data() + b, plain.data() + e).x;
    };
    std::size_t lineBegin = begin, lineEnd = begin;
    // With room for five letters, "aa bb cc" grows to [0, 5), then [0, 8) is too wide, so [0, 5)
    // is stored and the next line starts at 6.
    while (lineEnd < end) {
        std::size_t wordEnd = plain.find(' ', lineEnd + 1);
        if (wordEnd == std::string::npos || wordEnd > end) wordEnd = end;
        // The first test keeps a line's first word on it even when too wide, so no empty line is
        // stored before it.
        if (lineEnd > lineBegin && width(lineBegin, wordEnd) > maxWidth) {
            out.push_back({lineBegin, lineEnd, width(lineBegin, lineEnd)});
            lineBegin = lineEnd + 1;  // drop the space at the break
        }
        lineEnd = wordEnd;
    }
    // Also runs for an empty paragraph, so a blank line still takes up height.
    out.push_back({lineBegin, std::max(lineBegin, end), width(lineBegin, std::max(lineBegin, end))});
}

}  // namespace

float TextDrawer::PixelSize(const Text& text) const { return static_cast<float>(std::max(text.fontSize, 1)) * scale_; }

void TextDrawer::Draw(ImDrawList& list, const Text& text, ImVec2 min, ImVec2 max) const {
    ImFont* font = fonts_.For(PixelSize(text));
    if (text.text().empty() || !font) return;
    const float size = fonts_.DrawSize(PixelSize(text));
    const auto spans = text.richText ? RichText::Parse(text.text(), text.color)
                                     : std::vector<RichText::Span>{{text.text(), text.color}};
    std::string plain;
    std::vector<ImU32> colours;  // per byte of `plain`
    for (const auto& s : spans) {
        plain += s.text;
        colours.insert(colours.end(), s.text.size(), Pack(s.color));
    }

    std::vector<Line> lines;
    const float maxWidth = std::max(max.x - min.x, 1.0f);
    // The <= lets a trailing newline, or two in a row, produce an empty line.
    for (std::size_t begin = 0; begin <= plain.size();) {
        std::size_t end = plain.find('\n', begin);
        if (end == std::string::npos) end = plain.size();
        WrapParagraph(font, size, plain, begin, end, maxWidth, lines);
        begin = end + 1;
    }

    const bool shadow = text.shadowColor.a > 0;
    const ImU32 shadowColour = Pack(text.shadowColor);
    const float shadowOffset = std::max(1.0f, std::round(size / 20));

    // Relies on the enum's values going row by row: 5 gives column 2 and row 1, right and middle.
    const int anchor = static_cast<int>(text.alignment);
    const int column = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float blockHeight = size * static_cast<float>(lines.size());
    // The free height may be negative: a block of 60 in a rectangle of 40 starts 10 above it when
    // centred, 20 when lower.
    float y = min.y + (max.y - min.y - blockHeight) * static_cast<float>(row) * 0.5f;
    for (const Line& line : lines) {
        float x = min.x + (max.x - min.x - line.width) * static_cast<float>(column) * 0.5f;
        for (std::size_t b = line.begin; b < line.end;) {
            std::size_t e = b;
            while (e < line.end && colours[e] == colours[b]) ++e;
            if (shadow)
                list.AddText(font, size, {x + shadowOffset, y + shadowOffset}, shadowColour, plain.data() + b,
                             plain.data() + e);
            list.AddText(font, size, {x, y}, colours[b], plain.data() + b, plain.data() + e);
            // The next colour run starts where this one ends.
            x += font->CalcTextSizeA(size, FLT_MAX, 0, plain.data() + b, plain.data() + e).x;
            b = e;
        }
        y += size;
    }
}

}  // namespace engine::render
