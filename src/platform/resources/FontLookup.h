#pragma once

#include <filesystem>

namespace engine {

/// Finds the UI's font file when the window starts. The game ships no font of its own: it uses
/// DejaVu Sans from fonts-dejavu-core, which the Debian package depends on. In order:
///   1. the alphabetically first .ttf in <resources>/fonts (a font put there wins);
///   2. `systemFont` (DejaVu Sans where fonts-dejavu-core puts it);
///   3. the sans-serif TrueType font fontconfig picks, so a machine without fonts-dejavu-core
///      still shows a real font;
///   4. none: the renderer then falls back to Dear ImGui's built-in bitmap font.
class FontLookup {
public:
    /// Where fonts-dejavu-core installs DejaVu Sans.
    static constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// Where to look; Default() fills it for the running game.
    struct Places {
        /// Folder searched first for a .ttf; may be missing.
        std::filesystem::path resourceFonts;
        /// The font expected from the system's font package; may be missing.
        std::filesystem::path systemFont = kDejaVuSans;
        /// Whether to ask fontconfig when neither of the above has a font.
        bool askFontconfig = true;
    };

    /// <resources>/fonts of Resources::Root(), DejaVu Sans, fontconfig on.
    static Places Default();
    /// The font file to load, or an empty path when there is none (see the order above).
    static std::filesystem::path Find(const Places& places);
    /// The file of fontconfig's best sans-serif TrueType font, or an empty path when fontconfig
    /// knows none (no fonts installed, or its configuration cannot be read).
    static std::filesystem::path FromFontconfig();
};

}  // namespace engine
