/*
 * Checks how the ad layer's settings are read from JSON, which values hold when members are absent
 * or of the wrong type, and how the signature and brand checks answer. The static getters work on
 * one shared instance, so the fixture resets it around each test. A test either points the
 * resource root at a folder and uses the getters, or builds a settings object and installs or
 * inspects it directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AWSettings.h"
#include "platform/app/Application.h"
#include "platform/resources/Resources.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using engine::sdk::BannerPosition;
using engine::sdk::BannerSize;
using TovaniInteractive::Shared::Brands;
using TovaniInteractive::Shared::Platforms;

class AWSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { AWSettings::ResetInstance(); }
    // The resource root is process-wide as well, so it goes back to the packaged resources after a
    // test that moved it to a temporary folder.
    void TearDown() override {
        AWSettings::ResetInstance();
        engine::Resources::SetRoot(TILECHASE_RESOURCES);
    }
};

TEST_F(AWSettingsTest, WithoutTheResourceTheConstructionValuesHold) {
    testsupport::TempFolder empty("aw-empty");
    engine::Resources::SetRoot(empty.path());
    EXPECT_EQ(AWSettings::GetBrand(), Brands::PulsarGames);
    EXPECT_EQ(AWSettings::GetPlatform(), Platforms::Google);
    EXPECT_EQ(AWSettings::GetBannerSize(), BannerSize::Smart);
    EXPECT_EQ(AWSettings::GetBannerPosition(), BannerPosition::Top);
    EXPECT_FALSE(AWSettings::GetValidation());
    EXPECT_TRUE(AWSettings::GetMediationKey_Google().empty());
    EXPECT_TRUE(AWSettings::GetAttributionApiKey().empty());
}

TEST_F(AWSettingsTest, ThePackagedSettingsCarryTheAttributionKeyTheGameWasBuiltWith) {
    engine::Resources::SetRoot(TILECHASE_RESOURCES);
    EXPECT_EQ(AWSettings::GetAttributionApiKey(), "QW7RZ2LM9KD4HT8VBN3XPC6FJY5GSE1A");
    EXPECT_FALSE(AWSettings::GetMediationKey_Google().empty());
    EXPECT_FALSE(AWSettings::GetMediationKey_Apple().empty());
}

TEST_F(AWSettingsTest, BannerSizeMapsToTheSdksFormatsAndAnythingElseIsSmart) {
    struct Case {
        const char* json;
        BannerSize size;
    };
    // The member may be an enumerator name or a number: 1 gives Rectangle and 3 gives Smart, while
    // 9 and -1 match no format and fall back to Smart.
    for (const Case c :
         {Case{R"({"BannerSize": "LARGE"})", BannerSize::Large}, Case{R"({"BannerSize": 1})", BannerSize::Rectangle},
          Case{R"({"BannerSize": "BANNER"})", BannerSize::Banner}, Case{R"({"BannerSize": 3})", BannerSize::Smart},
          Case{R"({"BannerSize": 9})", BannerSize::Smart}, Case{R"({"BannerSize": -1})", BannerSize::Smart}}) {
        SCOPED_TRACE(c.json);
        // GetBannerSize is static and reads the shared instance, so the parsed object must be
        // installed before it is asked.
        AWSettings::SetInstance(AWSettings::FromJson(engine::Json::parse(c.json)));
        EXPECT_EQ(AWSettings::GetBannerSize(), c.size);
    }
}

TEST_F(AWSettingsTest, MembersPresentReplaceAndMistypedKeysAreNamedButNeverShown) {
    testsupport::LogCapture log;
    // The JSON mixes good members with two values of the wrong type and two unknown names, and
    // none of the odd ones may keep the good ones from being applied.
    const auto s = AWSettings::FromJson(engine::Json::parse(R"({
        "Brand": "Greyquill", "Platform": "Apple", "MEDKEY_Apple": "k-apple",
        "MEDKEY_Google": ["secret-in-an-array"], "BannerPosition": "Bottom", "Validation": true,
        "GameAnalyticsIDs_Google": {"GameKey": "g", "SecretKey": 12345678}, "Brandt": 1, "Platform2": "x"})"));
    EXPECT_EQ(s.Brand, Brands::Greyquill);
    EXPECT_EQ(s.Platform, Platforms::Apple);
    EXPECT_EQ(s.MEDKEY_Apple, "k-apple");
    EXPECT_TRUE(s.MEDKEY_Google.empty());
    EXPECT_EQ(s.BannerPosition, BannerPosition::Bottom);
    EXPECT_TRUE(s.Validation);
    // The nested object is read member by member: "g" is kept although the SecretKey beside it is
    // a number and stays empty.
    EXPECT_EQ(s.GameAnalyticsIDs_Google, GameAnalyticsIDs("g", ""));
    // The count is exact, so one more log line from FromJson fails the test. The rejected values
    // must not appear in either line, because these members hold keys.
    ASSERT_EQ(log.lines.size(), 2u);
    for (const auto& l : log.lines) {
        EXPECT_EQ(l.text.find("secret-in-an-array"), std::string::npos);
        EXPECT_EQ(l.text.find("12345678"), std::string::npos);
    }
}

TEST_F(AWSettingsTest, SignatureValidationTakesThirtyFiveToFiftyFiveCharacters) {
    struct Case {
        std::size_t length;
        bool passes;
        const char* message;
    };
    // The lengths sit on both sides of each limit: 34 and 56 fail, 35 and 55 pass, and an empty
    // signature has its own message. The argument "ignored" has 7 characters, so the passing cases
    // also show that the UserSignature member is what gets measured.
    for (const Case c : {Case{0, false, "Please provide your user signature !"},
                         Case{34, false, "Please provide a valid user signature !"}, Case{35, true, ""},
                         Case{55, true, ""}, Case{56, false, "Please provide a valid user signature !"}}) {
        SCOPED_TRACE(c.length);
        AWSettings s;
        s.UserSignature = std::string(c.length, 'a');
        std::string message;
        EXPECT_EQ(s.ValidateSignature("ignored", message), c.passes);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(AWSettingsTest, BrandValidationLooksForTheBrandInTheBundleIdentifier) {
    // The identity is process-wide, so the bundle is saved here and put back at the end. The
    // checks in between are EXPECTs, which do not leave the test early and so cannot skip that
    // step.
    const std::string bundle = engine::Application::bundleIdentifier();
    auto setBundle = [](const std::string& b) {
        engine::Application::SetIdentity(engine::Application::companyName(), engine::Application::productName(),
                                         engine::Application::version(), b);
    };
    struct Case {
        Brands brand;
        const char* bundle;
        bool passes;
        const char* message;
    };
    // The member Brand is compared, not the argument: EmberlineStudio fails although the
    // PulsarGames passed in would match the bundle. Letter case does not matter, as "PulsarGames"
    // is found in "com.pulsargames.tilechase". A value outside the enumeration fails without a
    // message.
    for (const Case c : {Case{Brands::PulsarGames, "com.pulsargames.tilechase", true, ""},
                         Case{Brands::EmberlineStudio, "com.pulsargames.tilechase", false,
                              "Please choose corret Brand for this project !"},
                         Case{Brands::Greyquill, "", false, "Please choose corret Brand for this project !"},
                         Case{static_cast<Brands>(7), "com.pulsargames.tilechase", false, ""}}) {
        SCOPED_TRACE(c.bundle);
        setBundle(c.bundle);
        AWSettings s;
        s.Brand = c.brand;
        std::string message;
        EXPECT_EQ(s.ValidateBrand(Brands::PulsarGames, message), c.passes);
        EXPECT_EQ(message, c.message);
    }
    setBundle(bundle);
}

}  // namespace
