#pragma once

#include <imgui.h>

#include "platform/render/FontSet.h"

namespace engine {
class Text;
}

namespace engine::render {

/// Draws a Text widget with ImGui: rich-text colour spans, word wrap at the rectangle's width
/// (a word longer than the width overflows), explicit line breaks, and the nine alignments.
/// Text that does not fit vertically overflows its rectangle, centred by its alignment.
class TextDrawer {
public:
    /// `scale`: window points per canvas unit; a Text's fontSize is in canvas units. Each
    /// text is drawn with the font of `fonts` baked at its drawn size.
    explicit TextDrawer(const FontSet& fonts, float scale = 1) : fonts_(fonts), scale_(scale) {}

    /// The pixel size `text` is drawn at.
    float PixelSize(const Text& text) const;

    /// `min` and `max` are the rectangle in ImGui coordinates (top-left origin, y down).
    void Draw(ImDrawList& list, const Text& text, ImVec2 min, ImVec2 max) const;

private:
    const FontSet& fonts_;
    float scale_;
};

}  // namespace engine::render
