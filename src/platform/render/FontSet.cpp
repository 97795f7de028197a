#include "platform/render/FontSet.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

int FontSet::BakedSize(float pixels) {
    if (!(pixels > 0)) return kMinPixels;
    return std::clamp(static_cast<int>(std::lround(pixels)), kMinPixels, kMaxPixels);
}

void FontSet::BeginFrame(float scale) {
    if (scale == scale_) return;
    // A new scale makes every baked size wrong: start again from this frame's sizes.
    scale_ = scale;
    wanted_.clear();
}

void FontSet::WantGlyphs(std::string_view utf8) {
    // Only U+0080 to U+00FF matter here (ASCII is always baked): their two-byte forms lead
    // with 0xC2 or 0xC3.
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const auto next = static_cast<unsigned char>(utf8[i + 1]);
        if ((lead == 0xC2 || lead == 0xC3) && (next & 0xC0) == 0x80)
            wantedGlyphs_.set(((lead & 0x1Fu) << 6) | (next & 0x3Fu));
    }
}

bool FontSet::Update() {
    const bool sizesBaked =
        std::all_of(wanted_.begin(), wanted_.end(), [&](int s) { return fonts_.count(s) != 0; });
    if (!fonts_.empty() && sizesBaked && (wantedGlyphs_ & ~bakedGlyphs_).none()) return false;
    if (wanted_.empty()) wanted_.insert(BakedSize(32 * std::max(scale_, 1.0f)));
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    fonts_.clear();
    bakedGlyphs_ = wantedGlyphs_;
    for (int c = 0x20; c < 0x7F; ++c) bakedGlyphs_.set(static_cast<std::size_t>(c));
    ImFontGlyphRangesBuilder glyphs;
    for (int c = 0; c < 256; ++c)
        if (bakedGlyphs_.test(static_cast<std::size_t>(c))) glyphs.AddChar(static_cast<ImWchar>(c));
    ranges_.clear();
    glyphs.BuildRanges(&ranges_);
    for (const int pixels : wanted_) {
        ImFontConfig config;
        config.SizePixels = static_cast<float>(pixels);
        config.GlyphRanges = ranges_.Data;
        ImFont* font = nullptr;
        if (!file_.empty()) font = atlas.AddFontFromFileTTF(file_.c_str(), static_cast<float>(pixels), &config);
        if (!font) font = atlas.AddFontDefault(&config);
        fonts_[pixels] = font;
    }
    return true;
}

ImFont* FontSet::For(float pixels) const {
    if (fonts_.empty()) return nullptr;
    // The smallest baked size not below it: shrinking keeps an edge, magnifying blurs it.
    const auto at = fonts_.lower_bound(BakedSize(pixels));
    return at == fonts_.end() ? std::prev(at)->second : at->second;
}

float FontSet::DrawSize(float pixels) const {
    return pixels > kMaxPixels ? pixels : static_cast<float>(BakedSize(pixels));
}

}  // namespace engine::render
