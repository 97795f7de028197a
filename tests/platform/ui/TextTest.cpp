/*
 * Checks how a Text label takes its settings from a JSON template, through a prototype that makes
 * copies or through Configure directly, and that a value it can't use leaves the default in place.
 */
#include <gtest/gtest.h>

#include "platform/resources/ComponentTypes.h"
#include "platform/ui/Text.h"
#include "support/HeadlessWorld.h"

namespace {

class TextTest : public testsupport::HeadlessWorld {};

TEST_F(TextTest, TemplateValuesConfigureTheLabel) {
    auto make = engine::ComponentTypes::Prototype("Text", engine::Json::parse(R"({
        "text": "Score: 0", "fontSize": 32, "color": [1, 0, 0], "alignment": "LowerRight", "shadowColor": [0, 0, 0, 0.6],
        "anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 40], "pivot": [0.5, 1], "offset": [0, -8]
    })"));
    ASSERT_TRUE(make);
    auto& o = world().CreateObject("label");
    auto& t = static_cast<engine::Text&>(o.Attach(make()));
    EXPECT_EQ(t.text(), "Score: 0");
    EXPECT_EQ(t.fontSize, 32);
    // The template gives three numbers, so alpha is filled in as 1.
    EXPECT_EQ(t.color, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(t.alignment, engine::TextAnchor::LowerRight);
    EXPECT_EQ(t.shadowColor, (engine::Color{0, 0, 0, 0.6f}));
    EXPECT_EQ(engine::Text{}.shadowColor.a, 0) << "no shadow unless asked for";
    EXPECT_EQ(t.anchorMin, (engine::Vector2{0, 1}));
    EXPECT_EQ(t.offset, (engine::Vector2{0, -8}));
    t.SetText("Score: 5");
    EXPECT_EQ(t.text(), "Score: 5");
    // Comes after SetText on the first copy, which must not have reached the prototype.
    EXPECT_EQ(static_cast<engine::Text&>(*make()).text(), "Score: 0") << "instances are copies of the prototype";
}

TEST_F(TextTest, BadValuesKeepTheDefaults) {
    engine::Text t;
    t.Configure(engine::Json::parse(R"({"alignment": "Sideways", "fontSize": -3, "color": [1, "x", 0], "text": 7})"));
    EXPECT_EQ(t.alignment, engine::TextAnchor::UpperLeft);
    EXPECT_EQ(t.fontSize, engine::Text{}.fontSize);
    // Font size has an upper limit as well as a lower one, and an oversized value is dropped, not
    // clamped: the default stays.
    t.Configure(engine::Json::parse(R"({"fontSize": 1000000000})"));
    EXPECT_EQ(t.fontSize, engine::Text{}.fontSize);
    EXPECT_EQ(t.color, engine::Text{}.color);
    EXPECT_EQ(t.text(), "");
}

}  // namespace
