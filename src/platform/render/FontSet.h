#pragma once

#include <imgui.h>

#include <filesystem>
#include <map>
#include <set>

namespace engine::render {

/// The UI font rasterised at every size the screen draws, in one ImGui atlas, so text is never
/// magnified from smaller glyphs (which blurs it) on any window size.
///
/// Each frame the renderer asks for the pixel sizes it is about to draw (Want), then calls
/// Update before ImGui's frame begins: the atlas is rebuilt only when a size is missing. Sizes
/// seen once stay baked until the window's scale changes, so dialogues that come and go do not
/// rebuild it. Above kMaxPixels one font of kMaxPixels is scaled up (a 4K title, rare).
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
};

}  // namespace engine::render
