/*
 * Checks how Image and RawImage take their values, both through a setter and from JSON templates.
 * `RegisterPlatformComponents()` comes before a prototype or template is looked up, and the
 * factory obtained is then called to create the component that is inspected.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/resources/ComponentTypes.h"
#include "platform/resources/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

namespace {

TEST(ImageTest, FillAmountIsClampedToZeroOne) {
    const struct {
        float set, expected;
    } cases[] = {{0.3f, 0.3f}, {0, 0}, {1, 1}, {-0.5f, 0}, {1.5f, 1}, {NAN, 0}, {INFINITY, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        engine::Image image;
        image.SetFillAmount(c.set);
        EXPECT_FLOAT_EQ(image.fillAmount(), c.expected);
    }
}

TEST(ImageTest, TemplateValues) {
    engine::RegisterPlatformComponents();
    auto make = engine::ComponentTypes::Prototype("Image", engine::Json::parse(R"({
        "sprite": "UI/LoadingBar", "color": [0.2, 0.4, 0.6], "type": "Filled",
        "fillMethod": "Radial360", "fillAmount": 4})"));
    ASSERT_TRUE(make);
    auto image = std::static_pointer_cast<engine::Image>(make());
    // Two values are completed or corrected on loading: a colour of three numbers gets alpha 1,
    // and a fill amount of 4 is clamped to 1 just as in the setter.
    EXPECT_EQ(image->sprite, "UI/LoadingBar");
    EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_EQ(image->type, engine::Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, engine::Image::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
}

// In a full template "type" already names the component, so the image's own type is given as
// "imageType". The prototype above, which is handed only the component's values, takes it as
// "type".
TEST(ImageTest, TemplateGivesTheImageTypeBesideTheComponentType) {
    engine::RegisterPlatformComponents();
    std::string error;
    auto t = engine::Template::FromJson(engine::Json::parse(R"({"name": "Bar", "components": [
        {"type": "Image", "imageType": "Filled", "fillMethod": "Vertical", "fillAmount": 0.25}]})"),
                                        "UI/Bar", &error);
    ASSERT_TRUE(t) << error;
    // A node stores factories, not components, hence the extra call.
    auto image = std::static_pointer_cast<engine::Image>(t->nodes()[0].components[0]());
    EXPECT_EQ(image->type, engine::Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, engine::Image::FillMethod::Vertical);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
}

TEST(ImageTest, RawImageTemplateNamesItsTexture) {
    engine::RegisterPlatformComponents();
    auto make = engine::ComponentTypes::Prototype(
        "RawImage", engine::Json::parse(R"({"texture": "Ads/Frame", "color": [1, 1, 1, 0.5]})"));
    ASSERT_TRUE(make);
    auto raw = std::static_pointer_cast<engine::RawImage>(make());
    EXPECT_EQ(raw->textureName, "Ads/Frame");
    // Loading from a template records only the name; the texture pointer is still null at this
    // point.
    EXPECT_EQ(raw->texture, nullptr);
    EXPECT_FLOAT_EQ(raw->color.a, 0.5f);
}

}  // namespace
