#include "platform/resources/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>
#include <system_error>

#include "platform/resources/Resources.h"

namespace engine {
namespace {

bool IsRegularFile(const std::filesystem::path& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

/// The alphabetically first .ttf file in `folder` (directory order is the file system's and
/// would make the choice differ between machines), or none.
std::filesystem::path FirstTtf(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return {};
    std::filesystem::path first;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::filesystem::path& p = entry.path();
        if (p.extension() != ".ttf" || !IsRegularFile(p)) continue;
        if (first.empty() || p.filename() < first.filename()) first = p;
    }
    return first;
}

struct PatternFree {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetFree {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ConfigFree {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};

/// The first TrueType file of `fonts` (fontconfig's order, best match first) that exists.
std::filesystem::path FirstTrueType(const FcFontSet& fonts) {
    for (int i = 0; i < fonts.nfont; ++i) {
        FcChar8* format = nullptr;
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts.fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch) continue;
        if (FcPatternGetString(fonts.fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        // Dear ImGui's rasteriser reads TrueType outlines; bitmap and Type 1 fonts are skipped.
        if (std::string(reinterpret_cast<const char*>(format)) != "TrueType") continue;
        const std::filesystem::path path = reinterpret_cast<const char*>(file);
        if (IsRegularFile(path)) return path;
    }
    return {};
}

}  // namespace

FontLookup::Places FontLookup::Default() {
    Places places;
    places.resourceFonts = Resources::Root() / "fonts";
    return places;
}

std::filesystem::path FontLookup::Find(const Places& places) {
    if (auto packaged = FirstTtf(places.resourceFonts); !packaged.empty()) return packaged;
    if (IsRegularFile(places.systemFont)) return places.systemFont;
    return places.askFontconfig ? FromFontconfig() : std::filesystem::path{};
}

std::filesystem::path FontLookup::FromFontconfig() {
    // A configuration of our own, dropped at the end, instead of fontconfig's process-wide one.
    const std::unique_ptr<FcConfig, ConfigFree> config{FcInitLoadConfigAndFonts()};
    if (!config) return {};
    const std::unique_ptr<FcPattern, PatternFree> pattern{
        FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:style=Regular"))};
    if (!pattern) return {};
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcFontSet, FontSetFree> sorted{
        FcFontSort(config.get(), pattern.get(), FcFalse, nullptr, &result)};
    return sorted ? FirstTrueType(*sorted) : std::filesystem::path{};
}

}  // namespace engine
