#pragma once

#include <imgui.h>

#include <bitset>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

namespace engine::render {

/// The UI font rasterised at every size the screen draws, in one ImGui atlas, so text is never
/// magnified from smaller glyphs (which blurs it) on any window size.
///
/// Each frame the renderer asks for the pixel sizes it is about to draw (Want), then calls
/// Update before ImGui's frame begins: the atlas is rebuilt only when a size is missing. Sizes
/// seen once stay baked until the window's scale changes, so dialogues that come and go do not
/// rebuild it. Above kMaxPixels one font of kMaxPixels is scaled up (a 4K title, rare).
///
/// Each size holds the printable ASCII glyphs and those of Latin-1 (U+00A0 to U+00FF) that
/// some text asked for (WantGlyphs): most of Latin-1 is never drawn, and rasterising it at a
/// title's size was a large part of the window's first frame. A text with a Latin-1 letter not
/// baked yet rebuilds the atlas before it is drawn, as a new size does; a glyph once wanted stays.
/// Characters above U+00FF are not baked (they draw as '?').
class FontSet {
public:
    static constexpr int kMaxPixels = 200;
    static constexpr int kMinPixels = 6;

    /// `file`: a TrueType font, or empty for ImGui's built-in font.
    void SetFile(std::filesystem::path file) { file_ = std::move(file); }

    /// The pixel size a text of `pixels` is baked at (rounded, within the limits).
    static int BakedSize(float pixels);

    /// Starts a frame drawn at `scale` window points per canvas unit.
    void BeginFrame(float scale);
    /// A text of `pixels` will be drawn this frame.
    void Want(float pixels) { wanted_.insert(BakedSize(pixels)); }
    /// The characters of `utf8` will be drawn this frame.
    void WantGlyphs(std::string_view utf8);
    /// Whether Latin-1 character `c` (below 256) is in every baked size.
    bool baked(unsigned char c) const { return bakedGlyphs_.test(c); }
    /// Rebuilds the atlas when a wanted size is not baked yet; true when it was rebuilt (the
    /// renderer then uploads the new texture).
    bool Update();

    /// The font baked nearest to `pixels` (exact when it was wanted before Update).
    ImFont* For(float pixels) const;
    /// The size to draw a text of `pixels` at, with For(pixels): the baked size, so glyphs land
    /// one texel to a pixel.
    float DrawSize(float pixels) const;

    const std::map<int, ImFont*>& baked() const { return fonts_; }

private:
    std::filesystem::path file_;
    float scale_ = 0;
    std::set<int> wanted_;
    std::map<int, ImFont*> fonts_;
    std::bitset<256> wantedGlyphs_;
    std::bitset<256> bakedGlyphs_;
    ImVector<ImWchar> ranges_;  ///< The baked glyphs as ImGui ranges; read by the atlas until it is built.

};

}  // namespace engine::render
