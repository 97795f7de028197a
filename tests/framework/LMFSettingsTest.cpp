/*
 * Checks how LMFSettings is loaded, falls back to defaults, answers lookups and is overridden
 * while running. The cases write JSON through the fixture, which also drops the held instance, so
 * the next access loads the new text. The static getters and Instance() look at that one held
 * object, and overrides change it in memory until a reset brings the resource back. Since loading
 * is what writes log lines, a LogCapture has to exist before the first access.
 */
#include <string>
#include <vector>

#include "LMFSettingsFixture.h"
#include "framework/LMFSettings.h"
#include "support/LogCapture.h"

using namespace TovaniInteractive::Shared;

namespace {

using LMFSettingsTest = LMFSettingsFixture;

// The first getter called here triggers the load, so a caller puts the resource in place and
// starts its log capture beforehand. Some defaults differ from the packaged values, for example 3
// players against 10, which shows that the packaged file was not picked up by mistake.
void ExpectDefaults() {
    EXPECT_FALSE(LMFSettings::IsAdvertisementsEnabled());
    EXPECT_FALSE(LMFSettings::IsCrossPromoEnabled());
    EXPECT_FALSE(LMFSettings::Instance().EnableLogs);
    EXPECT_FALSE(LMFSettings::Instance().EnableTestAds);
    EXPECT_FLOAT_EQ(LMFSettings::GetDefaultTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(LMFSettings::GetPauseTimeScale(), 0.01f);
    EXPECT_EQ(LMFSettings::GetPlayableLevels(), 10);
    EXPECT_TRUE(LMFSettings::GetLockLevels());
    EXPECT_EQ(LMFSettings::GetTotalPlayers(), 3);
    EXPECT_TRUE(LMFSettings::GetLockPlayers());
    EXPECT_TRUE(LMFSettings::EnableFadeTransition());
    EXPECT_EQ(LMFSettings::GetProjectID(), 0);
    EXPECT_EQ(LMFSettings::GetSignature(), "");
    EXPECT_EQ(LMFSettings::GetBrand(), Brands::PulsarGames);
    EXPECT_EQ(LMFSettings::GetPlatform(), Platforms::Google);
    EXPECT_EQ(LMFSettings::Instance().Category, ProjectCategory::Action);
    EXPECT_EQ(LMFSettings::Instance().GetCampaignType(), CampaignType::UniversalCampaign);
    EXPECT_EQ(LMFSettings::Instance().GetReceiveUniversalAds(), CampaignType::UniversalCampaign);
    EXPECT_TRUE(LMFSettings::Instance().AdPlacement.empty());
    EXPECT_FALSE(LMFSettings::GetPlacementByName(PlacementNames::MainMenu).has_value());
    // An unset link holds this placeholder rather than empty text, so testing a link for emptiness
    // does not tell whether it was configured.
    EXPECT_EQ(LMFSettings::GetRateUsURL(), "Not Fetched");
    EXPECT_EQ(LMFSettings::GetMoreGamesURL(), "Not Fetched");
    EXPECT_EQ(LMFSettings::GetFacebookURL(), "Not Fetched");
    EXPECT_EQ(LMFSettings::GetYoutubeURL(), "Not Fetched");
    EXPECT_EQ(LMFSettings::GetInstagramURL(), "Not Fetched");
    EXPECT_TRUE(LMFSettings::Instance().Icon.empty());
    EXPECT_TRUE(LMFSettings::Instance().ProjectIDs.empty());
}

}  // namespace

TEST_F(LMFSettingsTest, WithoutAResourceTheDefaultsApply) {
    UseResource(nullptr);
    testsupport::LogCapture log;
    ExpectDefaults();
    EXPECT_TRUE(log.lines.empty()) << "a missing resource is not an error";
}

TEST_F(LMFSettingsTest, AResourceThatIsNotASettingsObjectGivesTheDefaults) {
    // Three of these texts are valid JSON of the wrong kind and "{ broken" does not parse. All
    // four end in the defaults with something logged, unlike an absent file, which stays silent.
    for (const char* text : {"[1, 2, 3]", "\"LMFSettings\"", "{ broken", "null"}) {
        SCOPED_TRACE(text);
        UseResource(text);
        testsupport::LogCapture log;
        ExpectDefaults();
        EXPECT_FALSE(log.lines.empty());
    }
}

// No UseResource() call here: the resource root set in SetUp() stays, so this reads the settings
// that ship with the game. Changing that file can fail this test without any change to the code.
TEST_F(LMFSettingsTest, PackagedSettingsOfTilechase) {
    EXPECT_EQ(LMFSettings::GetBrand(), Brands::PulsarGames);
    EXPECT_EQ(LMFSettings::GetPlatform(), Platforms::Google);
    EXPECT_EQ(LMFSettings::Instance().Category, ProjectCategory::Action);
    EXPECT_TRUE(LMFSettings::EnableFadeTransition());
    EXPECT_FLOAT_EQ(LMFSettings::GetDefaultTimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(LMFSettings::GetPauseTimeScale(), 0.01f);
    EXPECT_TRUE(LMFSettings::GetLockPlayers());
    EXPECT_EQ(LMFSettings::GetTotalPlayers(), 10);
    EXPECT_TRUE(LMFSettings::Instance().EnableLogs);
    EXPECT_EQ(LMFSettings::GetSignature().size(), 40u);
    EXPECT_NE(LMFSettings::Instance().BundleIdentifier.find("pulsargames"), std::string::npos);
    // Placement numbers 0 to 6 must each have an entry in the packaged list. The bound is written
    // out by hand, so an enumerator numbered above 6 is not covered until it is raised.
    for (int i = 0; i <= 6; ++i) {
        const auto name = static_cast<PlacementNames>(i);
        EXPECT_TRUE(LMFSettings::GetPlacementByName(name).has_value()) << ToString(name);
    }

    const LMFSettings& s = LMFSettings::Instance();
    std::string msg;
    EXPECT_TRUE(s.ValidateSignature(s.UserSignature, msg)) << msg;
    EXPECT_TRUE(s.VerifyIcon(s.Icon, msg)) << msg;
    EXPECT_TRUE(s.VerifyCrossPromos(s.ProjectIDs, msg)) << msg;
    for (const auto* text : {&s.PromoText_1, &s.PromoText_2, &s.PromoText_3})
        EXPECT_TRUE(s.VerifyStatements(*text, msg));
}

TEST_F(LMFSettingsTest, LoadedOnceAndHeld) {
    UseResource(R"({"TotalPlayers": 5})");
    EXPECT_EQ(LMFSettings::GetTotalPlayers(), 5);
    // The file now says 7, but the instance loaded with 5 is still held. Only dropping it makes
    // the next getter read the file again.
    UseResourceWithoutReset(R"({"TotalPlayers": 7})");
    EXPECT_EQ(LMFSettings::GetTotalPlayers(), 5) << "the file is read only on first use";
    LMFSettings::ResetInstance();
    EXPECT_EQ(LMFSettings::GetTotalPlayers(), 7);
}

// Members are judged one by one: a wrong type, an unknown name or a value out of range leaves that
// member at its default while its neighbours still load. Lists lose just the refused entries and
// keep the order of the rest, so [4, "5", 6] becomes 4, 6.
TEST_F(LMFSettingsTest, BadMembersKeepTheirDefaults) {
    UseResource(R"({"ProjectID": "12", "Brand": "pulsargames", "Platform": 1, "Category": "Puzzle",
                    "EnableAdvertisements": 1, "DefaultTimeScale": -1, "PauseTimeScale": 0.5,
                    "TotalPlayers": 2.5, "Icon": ["a", 3], "ProjectIDs": [4, "5", 6],
                    "AdPlacement": [{"Use": true, "PlacementName": "Nowhere", "PlacementType": "Both"},
                                    {"Use": true, "PlacementName": "PauseScreen", "PlacementType": "Sometimes"},
                                    {"Use": true, "PlacementName": "MainMenu"},
                                    "MainMenu"]})");
    testsupport::LogCapture log;
    const LMFSettings& s = LMFSettings::Instance();
    EXPECT_EQ(s.ProjectID, 0);
    // The refused brand and platform have defaults equal to the values expected here, so these two
    // checks cannot tell refusal from acceptance. The log count at the end does.
    EXPECT_EQ(s.Brand, Brands::PulsarGames);
    EXPECT_EQ(s.Platform, Platforms::Google);
    EXPECT_EQ(s.Category, ProjectCategory::Puzzle);
    EXPECT_FALSE(s.EnableAdvertisements);
    EXPECT_FLOAT_EQ(s.DefaultTimeScale, 1.0f);
    EXPECT_FLOAT_EQ(s.PauseTimeScale, 0.5f);
    EXPECT_EQ(s.TotalPlayers, 3);
    EXPECT_EQ(s.Icon, (std::vector<std::string>{"a"}));
    EXPECT_EQ(s.ProjectIDs, (std::vector<int>{4, 6}));
    ASSERT_EQ(s.AdPlacement.size(), 1u);
    // The surviving entry is the third one. It leaves out PlacementType, which is filled in as
    // Network instead of being refused.
    EXPECT_EQ(s.AdPlacement[0], AdPlacements(true, PlacementNames::MainMenu, PlacementTypes::Network));
    // The eleven are six single members (ProjectID, Brand, Platform, EnableAdvertisements,
    // DefaultTimeScale, TotalPlayers), one entry each in Icon and ProjectIDs, and three in
    // AdPlacement: the unknown name, the unknown type and the bare string.
    EXPECT_EQ(log.lines.size(), 11u);  // one per refused member or entry
}

// List order decides between entries for the same screen. The first PauseScreen entry wins
// although its Use flag is false, so the lookup does not skip ahead to the enabled one, and
// callers have to look at Use themselves.
TEST_F(LMFSettingsTest, PlacementLookupTakesTheFirstEntryForAScreen) {
    LMFSettings::OverridePlacements({
        AdPlacements(false, PlacementNames::PauseScreen, PlacementTypes::Network),
        AdPlacements(true, PlacementNames::MainMenu, PlacementTypes::CrossPromo),
        AdPlacements(true, PlacementNames::PauseScreen, PlacementTypes::Both),
    });
    const auto pause = LMFSettings::GetPlacementByName(PlacementNames::PauseScreen);
    ASSERT_TRUE(pause.has_value());
    EXPECT_EQ(*pause, AdPlacements(false, PlacementNames::PauseScreen, PlacementTypes::Network));
    EXPECT_EQ(LMFSettings::GetPlacementByName(PlacementNames::MainMenu)->PlacementType, PlacementTypes::CrossPromo);
    EXPECT_FALSE(LMFSettings::GetPlacementByName(PlacementNames::LevelFailed).has_value());

    // An override replaces the whole list instead of merging into it, so an empty one also removes
    // the MainMenu entry found above.
    LMFSettings::OverridePlacements({});
    EXPECT_FALSE(LMFSettings::GetPlacementByName(PlacementNames::MainMenu).has_value());
}

// The link is chosen when the getter is called, so changing Platform on the held instance takes
// effect without a reload. UDP has no store link and gives an empty optional, which is different
// from the "Not Fetched" text of an unset link.
TEST_F(LMFSettingsTest, StoreLinksFollowThePlatform) {
    UseResource(R"({"RateUs_Google": "rg", "RateUs_Apple": "ra", "RateUs_Amazon": "rz",
                    "MoreGames_Google": "mg", "MoreGames_Apple": "ma", "MoreGames_Amazon": "mz"})");
    struct Case {
        Platforms platform;
        std::optional<std::string> rate;
        std::optional<std::string> more;
    } cases[] = {
        {Platforms::Google, "rg", "mg"},
        {Platforms::Apple, "ra", "ma"},
        {Platforms::Amazon, "rz", "mz"},
        {Platforms::UDP, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.platform));
        LMFSettings::Instance().Platform = c.platform;
        EXPECT_EQ(LMFSettings::GetRateUsURL(), c.rate);
        EXPECT_EQ(LMFSettings::GetMoreGamesURL(), c.more);
    }
}

TEST_F(LMFSettingsTest, OverrideProjectSettingsChangesOnlyTheLiveInstance) {
    // The four flags are, in order, test ads, advertisements, cross promotion and logs. They
    // alternate so that swapping two neighbours would show up.
    LMFSettings::OverrideProjectSettings(true, false, true, false, CampaignType::BrandCampaign,
                                         CampaignType::LocalCampaign);
    const LMFSettings& s = LMFSettings::Instance();
    EXPECT_TRUE(s.EnableTestAds);
    EXPECT_FALSE(s.EnableAdvertisements);
    EXPECT_TRUE(s.EnableCrossPromo);
    EXPECT_FALSE(s.EnableLogs);
    EXPECT_EQ(s.GetCampaignType(), CampaignType::BrandCampaign);
    EXPECT_EQ(s.GetReceiveUniversalAds(), CampaignType::LocalCampaign);

    // Both flags were overridden to false, so reading true after the reset shows that the override
    // was not written to the resource.
    LMFSettings::ResetInstance();  // as at the next start
    EXPECT_TRUE(LMFSettings::IsAdvertisementsEnabled());
    EXPECT_TRUE(LMFSettings::Instance().EnableLogs);
}

// The copy into the SharedUtils statics happens once per call and sets up no link between the two.
// Later changes to the settings reach the statics only when OverrideSharedData() is called again.
TEST_F(LMFSettingsTest, OverrideSharedDataCopiesTheIdentity) {
    UseResource(R"({"ProjectID": 77, "UserSignature": "sig", "EnableLogs": true, "EnableTestAds": true,
                    "Brand": "Greyquill", "Platform": "Amazon", "Category": "Word"})");
    LMFSettings::OverrideSharedData();
    EXPECT_EQ(SharedUtils::ProjectID, 77);
    EXPECT_EQ(SharedUtils::GetProjectId(), 77);
    EXPECT_EQ(SharedUtils::Signature, "sig");
    EXPECT_TRUE(SharedUtils::EnableLogs);
    EXPECT_TRUE(SharedUtils::TestAds);
    EXPECT_EQ(SharedUtils::Brand, Brands::Greyquill);
    EXPECT_EQ(SharedUtils::GetCurrentPlatform(), Platforms::Amazon);
    EXPECT_EQ(SharedUtils::Category, ProjectCategory::Word);

    // Logs and test ads are now false in the settings, yet the statics keep true until the second
    // copy below.
    LMFSettings::OverrideProjectSettings(false, true, false, false, CampaignType::UniversalCampaign,
                                         CampaignType::UniversalCampaign);
    EXPECT_TRUE(SharedUtils::EnableLogs) << "only OverrideSharedData copies";
    LMFSettings::OverrideSharedData();
    EXPECT_FALSE(SharedUtils::EnableLogs);
    EXPECT_FALSE(SharedUtils::TestAds);
}

TEST_F(LMFSettingsTest, SetTotalPlayers) {
    LMFSettings::SetTotalPlayers(14);
    EXPECT_EQ(LMFSettings::GetTotalPlayers(), 14);
}

// The Google and Amazon links take the bundle identifier from the application, while the Apple
// link takes AppleID from the settings. They are built at the moment of the call, so
// SetRateUsURLs() has to run again after either value changes.
TEST_F(LMFSettingsTest, SetRateUsURLsBuildsTheThreeStoreLinks) {
    SetBundle("com.pulsargames.tilechase");
    LMFSettings& s = LMFSettings::Instance();
    s.AppleID = "123456789";
    s.SetRateUsURLs();
    EXPECT_EQ(s.RateUs_Google, "https://play.google.com/store/apps/details?id=com.pulsargames.tilechase");
    EXPECT_EQ(s.RateUs_Amazon, "https://www.amazon.com/gp/mas/dl/android?p=com.pulsargames.tilechase");
    EXPECT_EQ(s.RateUs_Apple, "https://apps.apple.com/us/app/id123456789");

    // Reserved characters are percent-encoded so that each value stays one query value or one path
    // segment. Here "&" becomes %26, "=" becomes %3D and "/" becomes %2F, while the dots remain as
    // they are.
    SetBundle("com.x&y=z");
    s.AppleID = "1/../2";
    s.SetRateUsURLs();
    EXPECT_EQ(s.RateUs_Google, "https://play.google.com/store/apps/details?id=com.x%26y%3Dz");
    EXPECT_EQ(s.RateUs_Apple, "https://apps.apple.com/us/app/id1%2F..%2F2");
}

TEST(LMFSettingsAdPlacements, JsonRoundTrip) {
    const AdPlacements p(true, PlacementNames::GamePlayInterstitial, PlacementTypes::CrossPromo);
    // Comparing the dumped text fixes the member names, their order and the use of enum names
    // instead of numbers. The line below then reads that text back and expects an equal object.
    EXPECT_EQ(p.ToJson().dump(), R"({"Use":true,"PlacementName":"GamePlayInterstitial","PlacementType":"CrossPromo"})");
    EXPECT_EQ(AdPlacements::FromJson(engine::Json::parse(p.ToJson().dump())), p);
}
