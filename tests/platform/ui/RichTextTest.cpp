/*
 * Parses marked-up text into coloured spans and strips it to plain text. Colour tags nest and
 * change the spans, bold and size tags vanish without effect, and whatever isn't a well-formed
 * known tag stays in the text.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace {

using engine::Color;
using engine::RichText;
using Spans = std::vector<RichText::Span>;

constexpr Color kBase{0.2f, 0.2f, 0.2f, 1};

TEST(RichTextTest, ColourTagsMakeSpans) {
    const auto spans = RichText::Parse("I accept <color=#000080ff>PulsarGames's</color> Privacy Policy.", kBase);
    // The hex digits are red, green, blue and alpha: 80 is 128 of 255 and ff is full alpha.
    EXPECT_EQ(spans,
              (Spans{{"I accept ", kBase}, {"PulsarGames's", {0, 0, 128 / 255.0f, 1}}, {" Privacy Policy.", kBase}}));
}

TEST(RichTextTest, NestingNamesAndDroppedTags) {
    const auto spans = RichText::Parse("<b>a<color=red>b<color=#00ff00>c</color>d</color></b><size=20>e</size>", kBase);
    // Closing the inner colour returns "d" to red, not to the base colour, so open colours behave
    // as a stack.
    EXPECT_EQ(spans,
              (Spans{{"a", kBase}, {"b", {1, 0, 0, 1}}, {"c", {0, 1, 0, 1}}, {"d", {1, 0, 0, 1}}, {"e", kBase}}));
}

// An unclosed colour tag is still a valid tag and is removed. "-1ffff" has the right length and
// would pass a number parser that accepts a sign, so each character must be a hex digit.
TEST(RichTextTest, MalformedOrUnknownTagsStayAsText) {
    const struct {
        const char* in;
        const char* plain;
    } cases[] = {
        {"a <3 b", "a <3 b"},
        {"<color=#12>x</color>", "<color=#12>x</color>"},  // bad colour: both tags literal
        {"</color>stray", "</color>stray"},                // nothing to close
        {"<u>under</u>", "<u>under</u>"},
        {"open <color=red>never closed", "open never closed"},
        {"<size=big>x", "<size=big>x"},
        {"<color=#zzzzzz>x", "<color=#zzzzzz>x"},
        {"<color=#-1ffff>x", "<color=#-1ffff>x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(RichText::Strip(c.in), c.plain);
    }
}

}  // namespace
