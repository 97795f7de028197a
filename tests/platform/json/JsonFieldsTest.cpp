/*
 * Checks that Read takes a JSON field into a variable only if the value fits its type. It returns
 * whether it replaced the value, and on a missing or unfit field the variable keeps what it held,
 * so a caller can fill in defaults first.
 */
#include <gtest/gtest.h>

#include "platform/json/JsonFields.h"

namespace {

using engine::Json;

TEST(JsonFields, IntegersOutsideThirtyTwoBitsOrNotWholeKeepTheValue) {
    struct Case {
        const char* json;
        bool replaced;
        int value;
    };
    // The limits of the 32-bit range pass and one above the top fails. 18446744073709551615 is
    // 2^64 - 1, which would turn into -1 if it were merely cut to 32 bits. A number written as 3.0
    // is whole and passes.
    const Case cases[] = {
        {R"({"v": 7})", true, 7},
        {R"({"v": -2147483648})", true, INT32_MIN},
        {R"({"v": 2147483647})", true, INT32_MAX},
        {R"({"v": 2147483648})", false, 5},
        {R"({"v": 18446744073709551615})", false, 5},
        {R"({"v": 3.0})", true, 3},
        {R"({"v": 3.5})", false, 5},
        {R"({"v": 1e300})", false, 5},
        {R"({"v": "7"})", false, 5},
        {R"({"v": true})", false, 5},
        {R"({})", false, 5},
    };
    for (const Case& c : cases) {
        // No row contains a 5, so a 5 afterwards means the variable was left alone.
        int out = 5;
        EXPECT_EQ(engine::Read(Json::parse(c.json), "v", out), c.replaced) << c.json;
        EXPECT_EQ(out, c.value) << c.json;
    }
}

TEST(JsonFields, FloatsMustBeFiniteAndInRange) {
    struct Case {
        const char* json;
        bool replaced;
    };
    // -1e39 is a valid double, but a float ends near 3.4e38, so it must be refused and not become
    // infinity.
    for (Case c : {Case{R"({"v": 0.25})", true}, Case{R"({"v": -4})", true}, Case{R"({"v": 1e300})", false},
                   Case{R"({"v": -1e39})", false}, Case{R"({"v": null})", false}}) {
        float out = 9;
        EXPECT_EQ(engine::Read(Json::parse(c.json), "v", out), c.replaced) << c.json;
        if (!c.replaced) {
            EXPECT_EQ(out, 9.0f) << c.json;
        }
    }
}

TEST(JsonFields, VectorsNeedEveryComponent) {
    // One vector goes through all three failing reads: too few components, a string among them,
    // and a number too large for a float.
    engine::Vector3 v{1, 2, 3};
    EXPECT_FALSE(engine::Read(Json::parse(R"({"p": [1, 2]})"), "p", v));
    EXPECT_FALSE(engine::Read(Json::parse(R"({"p": [1, "x", 2]})"), "p", v));
    EXPECT_FALSE(engine::Read(Json::parse(R"({"p": [1, 1e300, 2]})"), "p", v));
    EXPECT_EQ(v, (engine::Vector3{1, 2, 3})) << "a bad vector leaves every component alone";
    EXPECT_TRUE(engine::Read(Json::parse(R"({"p": [4, 5, 6]})"), "p", v));
    EXPECT_EQ(v, (engine::Vector3{4, 5, 6}));
}

}  // namespace
