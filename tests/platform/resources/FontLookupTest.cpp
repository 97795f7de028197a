/*
 * Checks how a font file is chosen: a .ttf in the packaged fonts folder comes first, then the
 * system font, then a file named by fontconfig, and an empty path when nothing is left. The table
 * test builds a small folder tree per case and passes its paths in through Places, with fontconfig
 * switched off so that the machine's own fonts cannot change the result. The last test leaves
 * fontconfig on and checks only that a real file comes back.
 */
#include "platform/resources/FontLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::FontLookup;

namespace {

// An output stream does not create missing folders, so the parent has to be made first.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "not parsed by the lookup";
}

TEST(FontLookupTest, AFontInTheResourcesWinsThenTheSystemFontThenNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> resourceFiles;  // made under <resources>/fonts; a trailing '/' makes a folder
        bool systemFontThere;
        std::string expected;  // a file under <resources>/fonts, "system", or "" for none
    } const cases[] = {
        {"the system font alone", {}, true, "system"},
        {"a packaged font over the system font", {"Packaged.ttf"}, true, "fonts/Packaged.ttf"},
        {"the first of several by name",
         {"Hotel.ttf", "Delta.ttf", "Golf.ttf", "Bravo.ttf", "Echo.ttf", "Charlie.ttf"},
         true,
         "fonts/Bravo.ttf"},
        {"files that are not .ttf are passed over", {"Readme.txt", "Font.otf", "Font.TTF.bak"}, true, "system"},
        {"a folder named like a font is passed over", {"Folder.ttf/"}, true, "system"},
        {"no font anywhere", {"Readme.txt"}, false, ""},
        {"a packaged font with no system font", {"Packaged.ttf"}, false, "fonts/Packaged.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder root{"fonts"};
        // With an empty list nothing here makes the fonts folder, so the lookup also has to cope
        // with a path it may not find.
        for (const std::string& f : c.resourceFiles) {
            if (f.back() == '/') fs::create_directories(root / "fonts" / f);
            else Touch(root / "fonts" / f);
        }
        if (c.systemFontThere) Touch(root / "system/DejaVuSans.ttf");
        FontLookup::Places places;
        places.resourceFonts = root / "fonts";
        places.systemFont = root / "system/DejaVuSans.ttf";
        // Left on, fontconfig could supply a font of the build machine and break the case that
        // expects none.
        places.askFontconfig = false;
        const fs::path expected = c.expected.empty()       ? fs::path{}
                                  : c.expected == "system" ? places.systemFont
                                                           : root / c.expected;
        EXPECT_EQ(FontLookup::Find(places), expected);
    }
}

TEST(FontLookupTest, WithoutTheSystemFontFontconfigNamesATrueTypeFileThatExists) {
    // The build machine has fonts-dejavu-core (scripts/deps), so fontconfig knows at least one.
    testsupport::TempFolder root{"fonts"};
    FontLookup::Places places;
    places.resourceFonts = root / "fonts";
    // Nothing creates this path, and askFontconfig keeps its default, which has to be on for a
    // font to be found.
    places.systemFont = root / "missing/DejaVuSans.ttf";
    const fs::path found = FontLookup::Find(places);
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(fs::is_regular_file(found)) << found;
    EXPECT_NE(found, places.systemFont);
}

}  // namespace
