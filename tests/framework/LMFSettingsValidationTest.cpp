/*
 * Checks the validation methods of LMFSettings, mostly with tables of inputs, outcomes and exact
 * messages. A method returns whether the value passes and reports the reason through its message
 * parameter. Several of them judge what is stored in the object and not the argument they are
 * given, so the cases fill a local LMFSettings and often pass a misleading argument on purpose.
 * The held instance is not involved.
 */
#include <optional>
#include <string>
#include <vector>

#include "LMFSettingsFixture.h"
#include "framework/LMFSettings.h"

using namespace TovaniInteractive::Shared;

namespace {
using LMFSettingsValidationTest = LMFSettingsFixture;
}  // namespace

// The argument counts only as absent, empty or present; the length is measured on the stored
// signature. Hence the one-letter "x" passes when 35 or 55 characters are stored, the two ends of
// the accepted range, and fails at 34 and 56.
TEST_F(LMFSettingsValidationTest, Signature) {
    struct Case {
        std::optional<std::string> argument;
        std::size_t storedLength;
        bool passes;
        const char* message;
    } cases[] = {
        {std::nullopt, 40, false, "Please provide your user signature !"},
        {"", 40, false, "Please provide your user signature !"},
        {"x", 34, false, "Please provide a valid user signature !"},
        {"x", 35, true, ""},
        {"x", 55, true, ""},
        {"x", 56, false, "Please provide a valid user signature !"},
        {"x", 0, false, "Please provide a valid user signature !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedLength) + (c.argument ? " '" + *c.argument + "'" : " absent"));
        LMFSettings s;
        s.UserSignature = std::string(c.storedLength, 'a');
        std::string message;
        EXPECT_EQ(s.ValidateSignature(c.argument, message), c.passes);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(LMFSettingsValidationTest, BundleIdentifierMustNameTheBrand) {
    struct Case {
        Brands brand;
        const char* bundle;
        bool valid;
    } cases[] = {
        {Brands::PulsarGames, "com.pulsargames.tilechase", true},
        {Brands::PulsarGames, "com.PulsarGames.tilechase", false},  // the lower-case name is looked for
        {Brands::PulsarGames, "com.emberlinestudio.tilechase", false},
        {Brands::PulsarGames, "", false},
        {Brands::EmberlineStudio, "com.emberlinestudio.game", true},
        {Brands::Greyquill, "net.greyquill.x", true},
        {Brands::Greyquill, "net.grey.x", false},
        {Brands::NorthpawGames, "com.northpawgames.x", false},  // no rule for this brand
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.brand)) + " " + c.bundle);
        // The bundle identifier under test belongs to the application and not to the settings
        // object, which supplies just the brand to look for.
        SetBundle(c.bundle);
        LMFSettings s;
        s.Brand = c.brand;
        EXPECT_EQ(s.IsBundleIDValid(), c.valid);
        std::string message;
        // NorthpawGames has no rule and would be refused, so the valid rows would fail if the
        // argument decided the result.
        EXPECT_EQ(s.ValidateBundleIdentifier(Brands::NorthpawGames, message), c.valid) << "argument not consulted";
        EXPECT_EQ(message, c.valid ? "" : "Please enter a valid bundle identifier in PlayerSettings !");
    }
}

TEST_F(LMFSettingsValidationTest, AppleID) {
    LMFSettings s;
    // The old text shows that a successful check clears the message instead of leaving an earlier
    // one in place.
    std::string message = "stale";
    EXPECT_TRUE(s.ValidateAppleID("6447150382", message));
    EXPECT_EQ(message, "");
    EXPECT_FALSE(s.ValidateAppleID("", message));
    EXPECT_NE(message.find("Apple"), std::string::npos);
}

TEST_F(LMFSettingsValidationTest, IconNeedsExactlyOneEntry) {
    struct Case {
        std::vector<std::string> icons;
        bool passes;
        const char* message;
    } cases[] = {
        {{}, false, "Please copy this game's Icon in Assets/_Meta/Icon"},
        {{"Meta/Icon/A"}, true, ""},
        {{"Meta/Icon/A", "Meta/Icon/B"}, false, "There can only be one game Icon in Assets/_Meta/Icon"},
    };
    for (const auto& c : cases) {
        LMFSettings s;
        s.Icon = c.icons;
        std::string message;
        // The argument has exactly one entry, so every row would pass if it were counted in place
        // of the stored list.
        EXPECT_EQ(s.VerifyIcon({"ignored"}, message), c.passes) << c.icons.size();
        EXPECT_EQ(message, c.message);
    }
}

// Promo text is judged by the argument, but the two creative lists are judged by what is stored. A
// filled argument therefore fails while the stored list is empty, and an empty argument passes
// once it is filled.
TEST_F(LMFSettingsValidationTest, StatementsAndCreatives) {
    LMFSettings s;
    std::string message;
    EXPECT_FALSE(s.VerifyStatements("", message));
    EXPECT_EQ(message, "Promo text statement cannot be empty !");
    EXPECT_TRUE(s.VerifyStatements("Run!", message));

    EXPECT_FALSE(s.VerifyInterstitialAds({"ignored"}, message));
    EXPECT_EQ(message, "Please copy this game's Interstitial Ads in Assets/_Meta/Interstitial");
    EXPECT_FALSE(s.VerifyVideoAds({"ignored"}, message));
    EXPECT_EQ(message, "Please copy this game's Video Ads in Assets/_Meta/Video");

    s.InterstitialAds = {"Meta/Interstitial/A"};
    s.VideoAds = {"Meta/Video/A"};
    EXPECT_TRUE(s.VerifyInterstitialAds({}, message));
    EXPECT_TRUE(s.VerifyVideoAds({}, message));
}

// Repeats are looked for before the forbidden zero, so {0, 5, 5} reports 5, and {0, 0} counts as a
// repeat. Among several repeats the one whose first occurrence comes earliest is named: {5, 7, 7,
// 5} reports 5, although the second 7 comes before the second 5. An empty list passes.
TEST_F(LMFSettingsValidationTest, CrossPromoIds) {
    struct Case {
        std::vector<int> ids;
        bool passes;
        const char* message;
    } cases[] = {
        {{}, true, ""},
        {{1017, 1023}, true, ""},
        {{0}, false, "CrossPromo ID: 0 is forbidden !"},
        {{3, 0}, false, "CrossPromo ID: 0 is forbidden !"},
        {{0, 5, 5}, false, "CrossPromo ID: \"5\" is defined multiple times !"},
        {{5, 7, 7, 5}, false, "CrossPromo ID: \"5\" is defined multiple times !"},
        {{0, 0}, false, "CrossPromo ID: \"0\" is defined multiple times !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        LMFSettings s;
        std::string message;
        EXPECT_EQ(s.VerifyCrossPromos(c.ids, message), c.passes);
        EXPECT_EQ(message, c.message);
    }
}
