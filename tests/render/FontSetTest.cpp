/*
 * Tests FontSet, which collects the sizes and characters wanted in a frame and rebuilds its fonts
 * only when something new was asked for. A frame goes BeginFrame, then Want and WantGlyphs, then
 * Update, whose result tells whether it rebuilt. The fonts live in the atlas of the current ImGui
 * context, so the fixture creates one before each test and destroys it afterwards.
 */
#include "platform/render/FontSet.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/resources/FontLookup.h"

namespace {

using engine::render::FontSet;

/// An ImGui context of its own (no window: the atlas is built on the CPU), with the UI font.
class FontSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        fonts.SetFile(engine::FontLookup::Find(engine::FontLookup::Default()));
    }
    void TearDown() override { ImGui::DestroyContext(); }

    /// Update, then the atlas built as the renderer uploads it.
    bool UpdateAndBuild() {
        const bool rebuilt = fonts.Update();
        ImGui::GetIO().Fonts->Build();
        return rebuilt;
    }
    /// Whether every baked size has a glyph of its own for `c`.
    bool EverySizeHas(ImWchar c) const {
        // A plain lookup would return the fallback glyph for a missing character and hide the gap.
        for (const auto& [pixels, font] : fonts.baked())
            if (!font->FindGlyphNoFallback(c)) return false;
        // With nothing baked the loop finds no gap, so an empty set must answer false here.
        return !fonts.baked().empty();
    }

    FontSet fonts;
};

TEST_F(FontSetTest, SizesHoldAsciiAndOnlyTheLatinOneLettersSomeTextAskedFor) {
    fonts.BeginFrame(1);
    fonts.Want(20), fonts.Want(64);
    fonts.WantGlyphs("Score: 120");
    ASSERT_TRUE(UpdateAndBuild());
    EXPECT_EQ(fonts.baked().size(), 2u);
    for (ImWchar c : {ImWchar('A'), ImWchar('z'), ImWchar('~'), ImWchar(' ')}) EXPECT_TRUE(EverySizeHas(c)) << c;
    EXPECT_FALSE(EverySizeHas(0xE9)) << "no text asked for é yet";

    fonts.BeginFrame(1);
    fonts.Want(20), fonts.Want(64);
    fonts.WantGlyphs("Score: 120");
    EXPECT_FALSE(UpdateAndBuild()) << "nothing new: no rebuild";

    fonts.BeginFrame(1);
    fonts.Want(20);
    fonts.WantGlyphs("Caf\xC3\xA9 \xC2\xA9");  // "Café ©"
    EXPECT_TRUE(UpdateAndBuild()) << "a new letter rebuilds before it is drawn";
    EXPECT_TRUE(EverySizeHas(0xE9));
    EXPECT_TRUE(EverySizeHas(0xA9));
    EXPECT_TRUE(fonts.baked(0xE9));

    fonts.BeginFrame(1);
    // No text is wanted in this frame, so é can only come from the earlier one, and the new size
    // 30 must include it.
    fonts.Want(20), fonts.Want(30);
    EXPECT_TRUE(UpdateAndBuild()) << "a new size";
    EXPECT_TRUE(EverySizeHas(0xE9)) << "a letter once wanted stays in every size";
}

TEST_F(FontSetTest, OnlyWellFormedLatinOneCharactersAreTakenFromText) {
    struct Case {
        const char* name;
        const char* utf8;
        int added;  ///< the Latin-1 character it adds, or -1 for none
    } cases[] = {
        {"two-byte é", "\xC3\xA9", 0xE9},
        {"no-break space", "a\xC2\xA0" "b", 0xA0},
        {"a lead byte at the end", "abc\xC3", -1},
        {"a lead byte before ASCII", "\xC3(", -1},
        {"the euro sign (above U+00FF)", "\xE2\x82\xAC", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh set for each row, since wanted characters accumulate and would leak into the
        // next.
        FontSet set;
        set.BeginFrame(1);
        set.Want(16);
        set.WantGlyphs(c.utf8);
        set.Update();
        // The bytes C3 A9 give 3 * 64 + 41 = 233, which is 0xE9. The scan covers 0x80 to 0xFF and
        // keeps the highest character found, or -1.
        int extra = -1;
        for (int ch = 0x80; ch < 0x100; ++ch)
            if (set.baked(static_cast<unsigned char>(ch))) extra = ch;
        EXPECT_EQ(extra, c.added);
        // The atlas belongs to the context and outlives this row's set, so it is emptied before
        // the next set uses it.
        ImGui::GetIO().Fonts->Clear();
    }
}

}  // namespace
