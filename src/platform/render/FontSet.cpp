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

bool FontSet::Update() {
    if (!fonts_.empty() && std::all_of(wanted_.begin(), wanted_.end(), [&](int s) { return fonts_.count(s) != 0; }))
        return false;
    if (wanted_.empty()) wanted_.insert(BakedSize(32 * std::max(scale_, 1.0f)));
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    fonts_.clear();
    for (const int pixels : wanted_) {
        ImFont* font = nullptr;
        if (!file_.empty()) font = atlas.AddFontFromFileTTF(file_.c_str(), static_cast<float>(pixels));
        if (!font) {
            ImFontConfig config;
            config.SizePixels = static_cast<float>(pixels);
            font = atlas.AddFontDefault(&config);
        }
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
