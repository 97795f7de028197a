/*
 * Checks how a slider keeps its value inside its range, rounds it when whole numbers are asked
 * for, and tells listeners about it. Changing a limit or the rounding constrains the current value
 * again, so those setters can notify as well. A listener is called only when the stored value
 * really changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/resources/ComponentTypes.h"
#include "platform/ui/Slider.h"

namespace {

// Records the values a slider announces. Its own address is the listener id and is captured by the
// callback, so it must stay in place while the slider can still notify.
struct Heard {
    std::vector<float> values;
    void Listen(engine::Slider& s) {
        s.AddListener(this, [this](float v) { values.push_back(v); });
    }
};

TEST(SliderTest, ValueIsClampedAndRounded) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    } cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},  {0, 1, false, 7, 1},
        {1, 5, true, 2.4f, 2},       {1, 5, true, 2.6f, 3}, {1, 5, true, 2.5f, 2},  // halves to even
        {1, 5, true, 3.5f, 4},       {1, 5, true, 9.7f, 5}, {1, 5, true, -1, 1},
        {5, 1, false, 0, 1},         {5, 1, false, 9, 5},  // reversed range taken in order
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << (c.whole ? " whole " : " ") << c.set);
        engine::Slider s;
        s.SetMinValue(c.min);
        s.SetMaxValue(c.max);
        s.SetWholeNumbers(c.whole);
        // Set last, when limits and rounding are in force, so the result shows the value itself
        // being constrained.
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected);
    }
}

TEST(SliderTest, ListenersHearOnlyRealChanges) {
    engine::Slider s;
    Heard heard;
    heard.Listen(s);
    s.SetValue(0.5f);
    s.SetValue(0.5f);  // same value
    s.SetValue(3);     // clamps to 1
    s.SetValue(2);     // clamps to 1 again: no change
    // Changes the value silently, so 0.1 is missing from the heard values but is what the slider
    // holds at the end.
    s.SetValueWithoutNotify(0.1f);
    s.SetValue(NAN);  // ignored
    EXPECT_EQ(heard.values, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(s.value(), 0.1f);
}

TEST(SliderTest, NarrowingTheRangeMovesTheValueAndNotifies) {
    engine::Slider s;
    s.SetMaxValue(10);
    // Set before listening starts, so 7.6 isn't recorded. Lowering the maximum to 5 then pulls the
    // value down and gives the only notification.
    s.SetValue(7.6f);
    Heard heard;
    heard.Listen(s);
    s.SetMaxValue(5);
    s.SetWholeNumbers(true);  // 5 is whole already: no second call
    s.SetMinValue(6);         // range 5..6 in order; value stays 5
    EXPECT_EQ(heard.values, (std::vector<float>{5.0f}));
    // The position is measured from the minimum as it was set, even when the limits are reversed:
    // (5 - 6) / (5 - 6) = 1.
    EXPECT_FLOAT_EQ(s.normalizedValue(), 1.0f);  // min 6, max 5: value 5 is the max end
}

TEST(SliderTest, RemovedListenerIsNotCalled) {
    engine::Slider s;
    Heard heard;
    heard.Listen(s);
    s.RemoveListener(&heard);
    s.SetValue(0.7f);
    EXPECT_TRUE(heard.values.empty());
}

TEST(SliderTest, TemplateValuesAreConstrainedWithoutNotifying) {
    engine::RegisterPlatformComponents();
    auto make = engine::ComponentTypes::Prototype(
        "Slider", engine::Json::parse(R"({"minValue": 1, "maxValue": 5, "wholeNumbers": true, "value": 3.7})"));
    ASSERT_TRUE(make);
    auto s = std::static_pointer_cast<engine::Slider>(make());
    EXPECT_FLOAT_EQ(s->minValue(), 1);
    EXPECT_FLOAT_EQ(s->maxValue(), 5);
    EXPECT_TRUE(s->wholeNumbers());
    // 3.7 is rounded to 4, so template values pass through the same rules as the setters.
    EXPECT_FLOAT_EQ(s->value(), 4);
    auto below = std::static_pointer_cast<engine::Slider>(
        engine::ComponentTypes::Prototype("Slider", engine::Json::parse(R"({"minValue": 1, "maxValue": 5})"))());
    EXPECT_FLOAT_EQ(below->value(), 1) << "the default value 0 is pulled into the range";
}

}  // namespace
