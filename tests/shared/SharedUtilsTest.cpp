/*
 * Tests the shared helpers that recognise backend errors, report orientation and consent, open
 * store pages and read the project's sync record. Most of these work on process-wide state: data
 * paths, preferences, the platform and the record of opened links. The fixture therefore points
 * the paths into a temporary folder, and WriteMeta puts a record where GetSavePath looks for it.
 * Log captures show which outcomes are silent and which give a warning.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/Application.h"
#include "platform/links/Links.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/Resources.h"
#include "shared/SharedUtils.h"
#include "shared/StoreHosts.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace TovaniInteractive::Shared;

namespace {

/// A temporary folder used as persistent data folder and as the parent of the data folder;
/// restores the identity statics and the platform facts it changes.
class SharedUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old values are read before anything is changed, as TearDown restores from them.
        savedDataPath_ = engine::Application::dataPath();
        savedOrientation_ = engine::Application::orientation();
        savedPlatform_ = SharedUtils::Platform;
        engine::Application::SetPersistentDataPath(folder_);
        // The record is looked for beside the data folder, so a subfolder is used here to make its
        // parent folder_ itself.
        engine::Application::SetDataPath(folder_ / "resources");
        engine::Resources::SetRoot(TILECHASE_RESOURCES);
        // Has to follow the change of the persistent path, so that preferences held in memory from
        // earlier tests are dropped.
        engine::PlayerPrefs::Reload();
        StoreHosts::Reset();
        // Keeps the tests from starting a browser or store app; opened addresses are still
        // recorded, and the tests read them from Links::Opened.
        engine::Links::SetLaunchEnabled(false);
        engine::Links::ClearRecord();
    }
    void TearDown() override {
        engine::Application::SetDataPath(savedDataPath_);
        engine::Application::SetOrientation(savedOrientation_);
        SharedUtils::Platform = savedPlatform_;
        engine::PlayerPrefs::Reload();
        engine::Links::ClearRecord();
        StoreHosts::Reset();
    }
    // Must write to the same path that GetSavePath returns. An existing record is replaced, as
    // opening the stream truncates the file, so a test may call this repeatedly.
    void WriteMeta(const std::string& text) {
        fs::create_directories(folder_ / "ProjectSettings");
        std::ofstream(folder_ / "ProjectSettings" / "ProjectMeta.asset") << text;
    }

    // Declared before folder_, which is initialised from it; members are initialised in the order
    // of their declaration.
    testsupport::TempFolder temp_{"shared"};
    const fs::path folder_ = temp_.path();

private:
    fs::path savedDataPath_;
    engine::ScreenOrientation savedOrientation_{};
    Platforms savedPlatform_{};
};

}  // namespace

TEST(SharedUtilsBackendError, RecognisesTheErrorWords) {
    // "Sorry", "invalid" and "mismatch" count in either mode, while "failed" alone is dropped by
    // ignore = true. Hence "Failed: invalid id" stays an error because of its second word, and
    // "Request FAILED" does not. Letter case is irrelevant, and "fail" is too short to match.
    // HasError_AW agrees with HasError_LMF without the ignore flag on all these rows.
    struct Case {
        const char* answer;
        bool aw;
        bool lmf;         // ignore = false
        bool lmfIgnored;  // ignore = true
    } cases[] = {
        {"{\"Data\": []}", false, false, false},
        {"", false, false, false},
        {"Request FAILED", true, true, false},
        {"failed", true, true, false},
        {"Sorry, no project", true, true, true},
        {"INVALID signature", true, true, true},
        {"MISMATCH of platform", true, true, true},
        {"Failed: invalid id", true, true, true},
        {"{\"PromoText\": \"Never failed to thrill\"}", true, true, false},  // substring match, by design
        {"fail", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(SharedUtils::HasError_AW(c.answer), c.aw);
        EXPECT_EQ(SharedUtils::HasError_LMF(c.answer, false), c.lmf);
        EXPECT_EQ(SharedUtils::HasError_LMF(c.answer, true), c.lmfIgnored);
    }
}

TEST_F(SharedUtilsTest, GameOrientationFollowsTheScreen) {
    using engine::ScreenOrientation;
    // The two portrait values give Portrait; anything else, including AutoRotation and Unknown,
    // falls back to Landscape.
    struct Case {
        ScreenOrientation screen;
        Orientation game;
    } cases[] = {
        {ScreenOrientation::Portrait, Orientation::Portrait},
        {ScreenOrientation::PortraitUpsideDown, Orientation::Portrait},
        {ScreenOrientation::LandscapeLeft, Orientation::Landscape},
        {ScreenOrientation::LandscapeRight, Orientation::Landscape},
        {ScreenOrientation::AutoRotation, Orientation::Landscape},
        {ScreenOrientation::Unknown, Orientation::Landscape},
    };
    for (const auto& c : cases) {
        engine::Application::SetOrientation(c.screen);
        EXPECT_EQ(SharedUtils::GameOrientation(), c.game) << static_cast<int>(c.screen);
    }
}

TEST_F(SharedUtilsTest, ConsentIsGivenOnlyForStoredOne) {
    EXPECT_FALSE(SharedUtils::GDPRConsent()) << "missing preference reads as 0";
    // Consent is not a plain truth test: 2, -1 and 3 are nonzero and still mean no.
    for (int stored : {0, 2, -1, 3}) {
        engine::PlayerPrefs::SetInt("ConsentGiven", stored);
        EXPECT_FALSE(SharedUtils::GDPRConsent()) << stored;
    }
    engine::PlayerPrefs::SetInt("ConsentGiven", 1);
    EXPECT_TRUE(SharedUtils::GDPRConsent());
}

TEST_F(SharedUtilsTest, OpenAppURLOpensTheStorePageOfThePlatform) {
    // Google and Amazon take the app id as a query value, while Apple's address has it in the path
    // directly after "id", which is why "idcom." appears there.
    struct Case {
        Platforms platform;
        const char* url;  // nullptr: nothing opened
    } cases[] = {
        {Platforms::Google, "https://play.google.com/store/apps/details?id=com.pulsargames.tilechase"},
        {Platforms::Apple, "itms-apps://apps.apple.com/app/idcom.pulsargames.tilechase"},
        {Platforms::Amazon, "https://www.amazon.com/gp/mas/dl/android?p=com.pulsargames.tilechase"},
        {Platforms::UDP, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.platform));
        // Emptied in each round, so that exactly one opened link can be expected and UDP's empty
        // record is not hidden by earlier ones.
        engine::Links::ClearRecord();
        SharedUtils::Platform = c.platform;
        testsupport::LogCapture log;
        SharedUtils::OpenAppURL("com.pulsargames.tilechase");
        if (c.url) {
            ASSERT_EQ(engine::Links::Opened().size(), 1u);
            EXPECT_EQ(engine::Links::Opened()[0], c.url);
        } else {
            EXPECT_TRUE(engine::Links::Opened().empty());
            EXPECT_TRUE(log.lines.empty()) << "UDP opens nothing and reports nothing";
        }
    }
}

TEST_F(SharedUtilsTest, OpenAppURLEncodesTheAppId) {
    SharedUtils::Platform = Platforms::Google;
    // Unencoded, the "&" would end the id and start another query parameter. As it is, "&" becomes
    // %26 and the blank %20.
    SharedUtils::OpenAppURL("a&b c");
    ASSERT_EQ(engine::Links::Opened().size(), 1u);
    EXPECT_EQ(engine::Links::Opened()[0], "https://play.google.com/store/apps/details?id=a%26b%20c");
}

TEST_F(SharedUtilsTest, SavePathIsBesideTheDataFolder) {
    EXPECT_EQ(SharedUtils::GetSavePath(), folder_ / "ProjectSettings" / "ProjectMeta.asset");
    // Appending "" leaves a trailing separator, and parent_path() of "resources/" is "resources",
    // not the folder above. The separator has to be discounted, or the record would be sought
    // inside the data folder.
    engine::Application::SetDataPath(folder_ / "resources" / "");
    EXPECT_EQ(SharedUtils::GetSavePath(), folder_ / "ProjectSettings" / "ProjectMeta.asset");
}

TEST_F(SharedUtilsTest, RelativeDataFolderDoesNotLeadToTheRoot) {
    // A single relative name has an empty parent_path(), and an empty parent followed by a
    // separator would mean the root. The expected path is under the current folder: from /work it
    // is /work/ProjectSettings/ProjectMeta.asset.
    engine::Application::SetDataPath("resources");
    EXPECT_EQ(SharedUtils::GetSavePath(), fs::current_path() / "ProjectSettings" / "ProjectMeta.asset");
}

TEST_F(SharedUtilsTest, NoRecordMeansNothingSynced) {
    testsupport::LogCapture log;
    EXPECT_FALSE(SharedUtils::GetMeta().has_value());
    EXPECT_FALSE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Project, "Google", false));
    EXPECT_FALSE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Icon, "Google", true));
    // A missing record is an ordinary state and logs nothing, unlike a malformed one, which gives
    // a warning.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SharedUtilsTest, GetMetaReadsTheRecord) {
    WriteMeta(R"({"ProjectId": 42, "ProjectVersion": "1.2",
                  "CheckList": [{"Platform": "Google", "SyncType": "Project", "IsSynced": true}],
                  "AdCompleted": [{"Platform": "Apple", "SyncType": "Video", "IsSynced": false,
                                   "SyncCounter": 3, "FileName": ["a.mp4", "b.mp4"]}]})");
    const auto meta = SharedUtils::GetMeta();
    // The optional is dereferenced below, so the test has to stop here when there is no record.
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->ProjectId, 42);
    EXPECT_EQ(meta->ProjectVersion, "1.2");
    ASSERT_EQ(meta->CheckList.size(), 1u);
    EXPECT_TRUE(meta->CheckList[0].IsSynced);
    ASSERT_TRUE(meta->AdCompleted.has_value());
    ASSERT_EQ(meta->AdCompleted->size(), 1u);
    EXPECT_EQ((*meta->AdCompleted)[0].SyncCounter, 3);
    EXPECT_EQ((*meta->AdCompleted)[0].FileName, (std::vector<std::string>{"a.mp4", "b.mp4"}));
}

TEST_F(SharedUtilsTest, IsSyncedLooksForTheEntryInTheChosenList) {
    using S = SharedUtils::SyncTypes;
    // The last argument of IsSynced picks the list: true searches AdCompleted, false searches
    // CheckList. Being listed is what counts, so Project for Google is synced although its flag is
    // false. Icon for Google is found with true, but not with false, because CheckList holds just
    // Project for Google and Placements for Apple.
    WriteMeta(R"({"ProjectId": 1, "ProjectVersion": "1",
                  "CheckList": [{"Platform": "Google", "SyncType": "Project", "IsSynced": false},
                                {"Platform": "Apple", "SyncType": "Placements", "IsSynced": true}],
                  "AdCompleted": [{"Platform": "Google", "SyncType": "Icon", "IsSynced": false}]})");
    struct Case {
        S type;
        const char* platform;
        bool interstitial;
        bool synced;
    } cases[] = {
        {S::Icon, "Google", true, true},  // the entry's own flag is not consulted
        {S::Project, "Google", false, true}, {S::Placements, "Apple", false, true},
        {S::Icon, "Google", false, false},    // wrong list
        {S::Project, "Google", true, false},  // wrong list
        {S::Icon, "Apple", true, false},      // wrong platform
        {S::Icon, "google", true, false},     // case-sensitive
        {S::Video, "Google", true, false},
    };
    for (const auto& c : cases) {
        // Gives labels such as "Icon Google ads", which tell apart rows that differ only in the
        // list searched.
        SCOPED_TRACE(std::string(ToString(c.type)) + " " + c.platform + (c.interstitial ? " ads" : ""));
        EXPECT_EQ(SharedUtils::IsSynced(c.type, c.platform, c.interstitial), c.synced);
    }
}

TEST_F(SharedUtilsTest, RecordWithoutAdListIsNotSyncedForAds) {
    // The short constructor leaves AdCompleted without a value and ToJson then omits the key, so
    // this is a valid record in which IsSynced finds no list to search.
    WriteMeta(ProjectMeta(7, "2.0").ToJson().dump());
    ASSERT_TRUE(SharedUtils::GetMeta().has_value());
    EXPECT_FALSE(SharedUtils::GetMeta()->AdCompleted.has_value());
    EXPECT_FALSE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Icon, "Google", true));
}

TEST_F(SharedUtilsTest, MalformedRecordIsIgnoredWithAWarning) {
    // "{" and the empty text do not parse, while "[]" and "null" are valid JSON but not objects.
    // All four are treated as no record.
    for (const char* text : {"{", "[]", "", "null"}) {
        SCOPED_TRACE(text);
        WriteMeta(text);
        testsupport::LogCapture log;
        EXPECT_FALSE(SharedUtils::GetMeta().has_value());
        EXPECT_FALSE(SharedUtils::IsSynced(SharedUtils::SyncTypes::Project, "Google", false));
        // Guards the access to lines[0]. The number of lines is left open, since two calls ran
        // under this capture.
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines[0].level, engine::LogLevel::Warning);
    }
}
