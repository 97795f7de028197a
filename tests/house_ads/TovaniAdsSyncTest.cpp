/*
 * Follows the client's sync from the project request through the creative request to the
 * downloads, and checks what is sent, logged, stored and deleted. Each test registers answers, may
 * plant files in the cache folder, and then runs Sync(). The results are read from four places:
 * the server's list of requests, the log lines, the client's lists and the files on disk. Answers
 * that must be refused are written as parameter tables, where the expected log line is often part
 * of the case. The cache folder outlives a client, which the tests of later starts depend on.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "house_ads/HouseAdsFixture.h"
#include "platform/web/WebClient.h"
#include "shared/SharedUtils.h"

namespace fs = std::filesystem;

namespace {

using testsupport::HouseAdsFixture;

// Binary mode keeps the bytes unchanged for exact comparison. A file that cannot be opened gives
// an empty string.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The clip of the local backend, made by tools/creative_maker.
const fs::path kClip = fs::path(TILECHASE_RESOURCES) / "../tools/backend/tovaniads/ads/101/promo.mp4";
// Inside the test bodies this name is hidden by the fixture's inherited constant, so kCreatives
// there is the server path. The parameter lists stand outside any class and get this folder.
const fs::path kCreatives = fs::path(TILECHASE_FIXTURES) / "creatives";

class TovaniAdsSyncTest : public HouseAdsFixture {
protected:
    // Returns the body of the first request to the path. The marker text tells a path never asked
    // for from a request with an empty body.
    std::string BodyOf(const std::string& path) const {
        for (const auto& s : server.seen())
            if (s.path == path) return s.body;
        return "<not requested>";
    }
    bool Requested(const std::string& path) const { return BodyOf(path) != "<not requested>"; }
};

TEST_F(TovaniAdsSyncTest, BothCatalogueRequestsCarryTheirFieldsInOrder) {
    ServeTwoProjects();
    Sync();
    EXPECT_EQ(BodyOf(kProjects), engine::WebClient::EncodeForm({{"ProjectId", "42"},
                                                                {"Signature", kSignature},
                                                                {"Platform", "Google"},
                                                                {"Brand", "PulsarGames"},
                                                                {"Category", "Action"}}));
    // The ids from the first answer are numbered from 1 in the order they were listed, and Count
    // tells how many there are.
    EXPECT_EQ(BodyOf(kCreatives), engine::WebClient::EncodeForm({{"ProjectId1", "7"},
                                                                 {"ProjectId2", "9"},
                                                                 {"Signature", kSignature},
                                                                 {"Platform", "Google"},
                                                                 {"Count", "2"}}));
    EXPECT_TRUE(client->FetchCompleted());
}

TEST_F(TovaniAdsSyncTest, ProjectIdsAndTextsAreJoinedInAnswerOrder) {
    // The text for project 13 belongs to no listed id and must be left out, while project 3 is
    // kept with no texts.
    server.Set(kProjects, {200, ProjectAnswer({3, 5}, {{5, "first"}, {3 + 10, "other"}, {5, "second"}})});
    server.Set(kCreatives, {200, Data({})});
    Sync();
    ASSERT_EQ(client->crossPromoData.size(), 2u);
    EXPECT_EQ(client->crossPromoData[0].Project, 3);
    EXPECT_TRUE(client->crossPromoData[0].PromoMessage.empty());
    EXPECT_EQ(client->crossPromoData[1].Project, 5);
    EXPECT_EQ(client->crossPromoData[1].PromoMessage, (std::vector<std::string>{"first", "second"}));
}

// One answer to the project request that has to stop the chain at its first step.
struct ProjectAnswerCase {
    const char* name;
    int status;
    std::string body;
    const char* logged;  ///< the one line the client writes, or nullptr for none
};

class ProjectAnswerEndsTheSync : public TovaniAdsSyncTest, public ::testing::WithParamInterface<ProjectAnswerCase> {};

TEST_P(ProjectAnswerEndsTheSync, WithoutTheCreativeRequest) {
    server.Set(kProjects, {GetParam().status, GetParam().body});
    // A usable answer waits here, so the missing request shows that the client stopped by itself.
    server.Set(kCreatives, {200, Data({Creative("A", 1, 1, "1/a.png")})});
    // Drops what was logged during setup, so that just lines written by the sync are compared.
    log.lines.clear();
    Sync();
    EXPECT_FALSE(Requested(kCreatives));
    EXPECT_TRUE(client->crossPromoData.empty());
    EXPECT_FALSE(client->FetchCompleted());
    std::vector<std::string> lines;
    // Other parts of the world may log as well, so just lines with the client's prefix are kept.
    for (const auto& l : log.lines)
        if (l.text.rfind("Coinweave: ", 0) == 0) lines.push_back(l.text);
    if (GetParam().logged) EXPECT_EQ(lines, std::vector<std::string>{GetParam().logged});
    else EXPECT_TRUE(lines.empty()) << lines.front();
}

// Error texts from the backend end the sync silently, and even the word "failed" inside a
// well-formed promo text has that effect. A bad status or an unreadable answer writes one line
// instead. An empty body counts as one line, not as none.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectAnswerEndsTheSync,
    ::testing::Values(ProjectAnswerCase{"NoPromoMessage", 200, "{\"Data\":[{\"Id\":1}]}\nNo Promo Message Synced",
                                        nullptr},
                      ProjectAnswerCase{"BackendErrorText", 200, "Sorry, project not found", nullptr},
                      ProjectAnswerCase{"ErrorWordInsideAPromoText", 200,
                                        "{\"Data\":[{\"Id\":1}]}\n{\"Data\":[{\"Project\":1,"
                                        "\"PromoMessage\":\"Never failed a level\"}]}",
                                        nullptr},
                      ProjectAnswerCase{"ServerErrorStatus", 500, "oops", "Coinweave: HTTP status 500"},
                      ProjectAnswerCase{"OneLineOnly", 200, "{\"Data\":[{\"Id\":1}]}",
                                        "Coinweave: Promo projects answer has 1 line(s), expected 2. Check the server"},
                      ProjectAnswerCase{"EmptyBody", 200, "",
                                        "Coinweave: Promo projects answer has 1 line(s), expected 2. Check the server"},
                      ProjectAnswerCase{"NotJson", 200, "{\"Data\":[{\"Id\":1}]}\n<html>",
                                        "Coinweave: Promo projects answer could not be read. Check the server"}),
    [](const auto& c) { return std::string(c.param.name); });

// Here -1 stands for a project that has no id yet. The client must stop before its first request,
// yet still load the view templates.
TEST_F(TovaniAdsSyncTest, WithoutAProjectIdNothingIsSentButTheTemplatesLoad) {
    TovaniInteractive::Shared::SharedUtils::ProjectID = -1;
    Sync();
    EXPECT_TRUE(server.seen().empty());
    EXPECT_TRUE(Logged("Coinweave: Project Id Not Created. Sync Project First"));
    EXPECT_NE(client->IconTemplate, nullptr);
    EXPECT_NE(client->VideoAdTemplate, nullptr);
}

TEST_F(TovaniAdsSyncTest, ProjectsWithoutBothImagesAreDroppedWithOneWarningPerEntryAndTheirFoldersDeleted) {
    // Project 5 gets an icon, an interstitial and a video. Project 3 gets an icon and a video but
    // no interstitial, so both its entries are dropped, each with its own warning: two lines in
    // all.
    server.Set(kProjects, {200, ProjectAnswer({5, 3}, {})});
    server.Set(kCreatives, {200, Data({Creative("Five", 5, 1, "5/i.png"), Creative("Three", 3, 1, "3/i.png"),
                                       Creative("Five", 5, 2, "5/s.png"), Creative("Three", 3, 4, "3/v.mp4"),
                                       Creative("Five", 5, 4, "5/v.mp4")})});
    Serve("5/i.png", Png(4, 4));
    Serve("5/s.png", Png(4, 4));
    Serve("5/v.mp4", Bytes(kClip));
    // Four leftovers: a folder of a project that is dropped, one of a project not in the
    // catalogue, a folder whose name is no number, and a plain file. Just the first two may be
    // deleted.
    Write("3/old.png", "x");
    Write("42/leftover.png", "x");
    Write("abc/keep.txt", "x");
    Write("SavedGame.json", "{}");
    Sync();
    EXPECT_EQ(Count("Coinweave: Interstitial Ad Hasn't Been Synced"), 2);
    ASSERT_EQ(client->crossPromoURLs.size(), 3u);
    for (const auto& e : client->crossPromoURLs) EXPECT_EQ(e.Project, 5);
    EXPECT_FALSE(fs::exists(Folder() / "3"));
    EXPECT_FALSE(fs::exists(Folder() / "42"));
    EXPECT_TRUE(fs::exists(Folder() / "abc/keep.txt"));
    EXPECT_TRUE(fs::exists(Folder() / "SavedGame.json"));
    EXPECT_TRUE(fs::exists(Folder() / "5/v.mp4"));
}

// The one video entry lacks both pictures, and the two missing names are joined without a space.
// With no project left, the sync ends before any download.
TEST_F(TovaniAdsSyncTest, ProjectWithNeitherImageWarnsWithBothNamesRunTogether) {
    server.Set(kProjects, {200, ProjectAnswer({8}, {})});
    server.Set(kCreatives, {200, Data({Creative("Eight", 8, 4, "8/v.mp4")})});
    Sync();
    EXPECT_EQ(Count("Coinweave: Icon AdInterstitial Ad Hasn't Been Synced"), 1);
    EXPECT_TRUE(Logged("Coinweave: No Id Fetch. Check the server"));
    EXPECT_TRUE(Downloads().empty());
}

TEST_F(TovaniAdsSyncTest, AnEmptyCreativeListWipesEveryProjectFolderAndStops) {
    server.Set(kProjects, {200, ProjectAnswer({7}, {})});
    server.Set(kCreatives, {200, Data({})});
    // What counts as a project folder is a directory whose whole name reads as a number. So 7, -3
    // and +4 go, while 12abc is no number and 77 is a file; both stay.
    Write("7/icon.png", Png(2, 2));
    Write("-3/x.png", "x");
    Write("+4/x.png", "x");
    Write("12abc/x.png", "x");
    Write("77", "a file with a number for a name is not a project folder");
    Sync();
    EXPECT_FALSE(fs::exists(Folder() / "7"));
    EXPECT_FALSE(fs::exists(Folder() / "-3"));
    EXPECT_FALSE(fs::exists(Folder() / "+4"));
    EXPECT_TRUE(fs::exists(Folder() / "12abc/x.png"));
    EXPECT_TRUE(fs::is_regular_file(Folder() / "77"));
    EXPECT_TRUE(Logged("Coinweave: No Id Fetch. Check the server"));
    // Deleting the old folders does not make the catalogue complete; with nothing to show, the
    // client stays unfinished.
    EXPECT_FALSE(client->FetchCompleted());
}

TEST_F(TovaniAdsSyncTest, DownloadsRunOneAtATimeInCatalogueOrder) {
    ServeTwoProjects();
    // The last field holds this answer back until Release(), which replaces the ordinary answer
    // set just above.
    server.Set("/tovaniads/ads/7/icon.png", {200, Png(8, 8), "image/png", true});
    // Started directly instead of through Sync(), because the test has to look at the requests
    // while the first one is still open.
    client->TovaniAdsInit();
    ASSERT_TRUE(Until([&] { return Downloads().size() == 1; }));
    // Gives a second download time to start, if the client were to run several at once.
    Frames(5);
    EXPECT_EQ(Downloads(), std::vector<std::string>{"7/icon.png"});  // the next waits for the held one
    server.Release();
    ASSERT_TRUE(Until([&] { return client->FetchCompleted(); }));
    EXPECT_EQ(Downloads(), (std::vector<std::string>{"7/icon.png", "7/inter.png", "9/icon.png", "9/inter.png"}));
    for (const char* f : {"7/icon.png", "7/inter.png", "9/icon.png", "9/inter.png"})
        EXPECT_TRUE(fs::is_regular_file(Folder() / f)) << f;
}

TEST_F(TovaniAdsSyncTest, FilesAlreadyPresentAreReusedUnchanged) {
    ServeTwoProjects();
    // A valid 3 x 3 picture, unlike the 8 x 8 one on the server, so the bytes show which of the
    // two is in the cache afterwards.
    const std::string mine = Png(3, 3, 1, 2, 3);
    Write("7/icon.png", mine);
    Sync();
    EXPECT_EQ(Downloads(), (std::vector<std::string>{"7/inter.png", "9/icon.png", "9/inter.png"}));
    std::ifstream in(Folder() / "7/icon.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), mine);
}

// A file link given to project 5 that does not name a plain file in that project's own folder.
struct UnsafeLink {
    const char* name;
    std::string fileLink;
};

class UnsafeFileLinks : public TovaniAdsSyncTest, public ::testing::WithParamInterface<UnsafeLink> {};

TEST_P(UnsafeFileLinks, AreRefusedNeverRequestedAndTheirEntryDroppedBeforeEligibility) {
    server.Set(kProjects, {200, ProjectAnswer({5}, {})});
    server.Set(kCreatives,
               {200, Data({Creative("Five", 5, 1, "5/icon.png"), Creative("Five", 5, 2, GetParam().fileLink)})});
    Serve("5/icon.png", Png(4, 4));
    Sync();
    EXPECT_TRUE(Logged("Coinweave: Refused creative path \"" + GetParam().fileLink + "\" of project 5"));
    // The refused interstitial is gone before eligibility is tested. The icon entry that remains
    // then lacks its partner and causes the single warning, and for the same reason its good link
    // is not downloaded either.
    EXPECT_EQ(Count("Coinweave: Interstitial Ad Hasn't Been Synced"), 1);  // only the icon entry was tested
    EXPECT_TRUE(client->crossPromoURLs.empty());
    EXPECT_TRUE(Downloads().empty());
    // Joined to the cache folder, ../x and 5/../../x would both land on this path beside it.
    EXPECT_FALSE(fs::exists(Folder().parent_path() / "x"));
}

// The folder has to be spelled exactly like the project number, so 05 is refused although it reads
// as 5. A name that starts with a dot is refused as well.
INSTANTIATE_TEST_SUITE_P(Cases, UnsafeFileLinks,
                         ::testing::Values(UnsafeLink{"ParentFolder", "../x"}, UnsafeLink{"Absolute", "/etc/passwd"},
                                           UnsafeLink{"ClimbsOut", "5/../../x"}, UnsafeLink{"Hidden", "5/.hidden"},
                                           UnsafeLink{"OtherProject", "6/inter.png"},
                                           UnsafeLink{"LeadingZero", "05/inter.png"},
                                           UnsafeLink{"Nested", "5/a/inter.png"}, UnsafeLink{"NoFolder", "inter.png"},
                                           UnsafeLink{"NoName", "5/"}, UnsafeLink{"Backslash", "5/..\\x"}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TovaniAdsSyncTest, SymlinksPlantedInTheCacheAreNeverFollowed) {
    // Named after the cache folder and placed beside it, so it lies outside the part that the
    // client may change.
    const fs::path outside = Folder().parent_path() / (Folder().filename().string() + "-outside");
    fs::create_directories(outside);
    std::ofstream(outside / "secret.txt") << "keep me";
    ServeTwoProjects();
    // Three places where a link can stand: a folder that is about to be filled, a folder that is
    // about to be deleted, and a single creative file.
    fs::create_directory_symlink(outside, Folder() / "7");   // promoted project folder
    fs::create_directory_symlink(outside, Folder() / "42");  // project no longer promoted
    fs::create_directories(Folder() / "9");
    fs::create_symlink(outside / "secret.txt", Folder() / "9/icon.png");  // a creative pointing out
    Sync();
    EXPECT_TRUE(client->FetchCompleted());
    EXPECT_FALSE(fs::is_symlink(Folder() / "7"));
    // symlink_status() looks at the link itself. A plain exists() would follow it and call a link
    // with a missing target absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Folder() / "42")));
    EXPECT_FALSE(fs::is_symlink(Folder() / "9/icon.png"));
    EXPECT_TRUE(fs::is_regular_file(Folder() / "7/icon.png"));
    // All four creatives were fetched, so nothing behind the links was taken as already present.
    EXPECT_EQ(Downloads().size(), 4u);
    std::vector<std::string> left;
    // Listing the whole folder shows both directions at once: nothing was written through the
    // links and nothing was deleted through them.
    for (const auto& e : fs::directory_iterator(outside)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"secret.txt"});
    std::ifstream in(outside / "secret.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep me");
    // Lies outside the cache folder, so the test removes it itself.
    fs::remove_all(outside);
}

TEST_F(TovaniAdsSyncTest, APlantedProjectFolderLinkIsRemovedBeforeAnyFileBehindItIsUsed) {
    // The files behind the link are good creatives, so only the folder check can refuse them.
    const fs::path outside = Folder().parent_path() / (Folder().filename().string() + "-planted");
    fs::create_directories(outside);
    // Decodes well and has another size and colour than the served icon, so it can be told apart
    // if it were used or overwritten.
    const std::string theirs = Png(5, 5, 1, 1, 1);
    std::ofstream(outside / "icon.png", std::ios::binary) << theirs;
    std::ofstream(outside / "inter.png", std::ios::binary) << Png(6, 6, 2, 2, 2);
    ServeTwoProjects();
    fs::create_directory_symlink(outside, Folder() / "7");
    Sync();
    EXPECT_TRUE(client->FetchCompleted());
    EXPECT_FALSE(fs::is_symlink(Folder() / "7"));
    EXPECT_EQ(Downloads(), (std::vector<std::string>{"7/icon.png", "7/inter.png", "9/icon.png", "9/inter.png"}));
    std::ifstream in(outside / "icon.png", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), theirs);

    // A link planted while the game runs is not shown from either.
    fs::remove_all(Folder() / "7");
    // The sync is over, so its folder check no longer helps; the check made when an ad is shown
    // has to notice this link.
    fs::create_directory_symlink(outside, Folder() / "7");
    EXPECT_TRUE(client->ShowInterstitial());
    // A first show would normally take project 7. It is passed over because its folder is now a
    // link, and the turn goes to project 9.
    EXPECT_EQ(client->currentInterstitialProject, 9);
    EXPECT_EQ(client->GetIcon(7), nullptr);
    // Removes the link and not the folder it points to, which is deleted separately on the next
    // line.
    fs::remove(Folder() / "7");
    fs::remove_all(outside);
}

/// A catalogue answer that holds more than the catalogue may, refused whole with one line.
struct OversizedCatalogue {
    const char* name;
    int projects;  ///< ids listed, each a different project
    int texts;     ///< promotional texts, all of the first project
    int creatives; ///< icons of the first project (it has no interstitial, so none is downloaded)
    const char* line;  ///< the refusal, or nullptr when the catalogue is taken
};

class OversizedCatalogues : public TovaniAdsSyncTest, public ::testing::WithParamInterface<OversizedCatalogue> {};

TEST_P(OversizedCatalogues, AreRefusedWholeWithOneLineAndNothingDownloaded) {
    const OversizedCatalogue& c = GetParam();
    std::vector<int> ids;
    // Ids run upwards from 100, so project 100 is the first one, and it owns all the texts and
    // icons built below.
    for (int i = 0; i < c.projects; ++i) ids.push_back(100 + i);
    std::vector<std::pair<int, std::string>> texts;
    for (int i = 0; i < c.texts; ++i) texts.emplace_back(100, "text " + std::to_string(i));
    std::vector<std::string> records;
    for (int i = 0; i < c.creatives; ++i) records.push_back(Creative("First", 100, 1, "100/i" + std::to_string(i) + ".png"));
    server.Set(kProjects, {200, ProjectAnswer(ids, texts)});
    server.Set(kCreatives, {200, Data(records)});
    Sync();
    int refusals = 0;
    for (const auto& l : log.lines) refusals += l.text.rfind("Coinweave: Catalogue refused: ", 0) == 0;
    // Each icon entry that reaches the eligibility test warns once, since project 100 has no
    // interstitial. Zero after a refusal therefore proves that the list was not merely cut down to
    // the bound.
    const int tested = Count("Coinweave: Interstitial Ad Hasn't Been Synced");  // entries that got that far
    // The case at the bounds takes this branch: 200 projects, 2000 texts and 1000 entries are all
    // kept.
    if (!c.line) {
        EXPECT_EQ(refusals, 0);
        EXPECT_EQ(client->crossPromoData.size(), static_cast<std::size_t>(c.projects));
        EXPECT_EQ(client->crossPromoData[0].PromoMessage.size(), static_cast<std::size_t>(c.texts));
        EXPECT_EQ(tested, c.creatives);
        return;
    }
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(tested, 0);
    EXPECT_TRUE(Logged(c.line)) << c.line;
    EXPECT_TRUE(client->crossPromoURLs.empty());
    EXPECT_TRUE(Downloads().empty());
    EXPECT_FALSE(client->FetchCompleted());
    // Too many projects or texts show up in the first answer, so the second request is never sent
    // and no project is stored. Too many creatives can be noticed only once that second answer has
    // arrived, so these two checks do not apply there.
    if (c.creatives <= 1000) {
        EXPECT_FALSE(Requested(kCreatives));
        EXPECT_TRUE(client->crossPromoData.empty());
    }
}

// The bounds themselves are allowed: 200, 2000 and 1000 pass, and one more of any of them refuses
// the catalogue.
INSTANTIATE_TEST_SUITE_P(
    Cases, OversizedCatalogues,
    ::testing::Values(
        OversizedCatalogue{"AtEveryBound", 200, 2000, 1000, nullptr},
        OversizedCatalogue{"OneProjectTooMany", 201, 1, 2,
                           "Coinweave: Catalogue refused: it lists 201 projects, more than the 200 it may hold. "
                           "Check the server"},
        OversizedCatalogue{"OneTextTooMany", 1, 2001, 2,
                           "Coinweave: Catalogue refused: it lists 2001 texts, more than the 2000 it may hold. "
                           "Check the server"},
        OversizedCatalogue{"OneCreativeTooMany", 1, 1, 1001,
                           "Coinweave: Catalogue refused: it lists 1001 creatives, more than the 1000 it may hold. "
                           "Check the server"}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(TovaniAdsSyncTest, AProjectListedAgainIsTakenOnceWithItsTexts) {
    // Project 7 is listed three times, so two listings are left out. It keeps its first place and
    // its text is attached once, not three times.
    server.Set(kProjects, {200, ProjectAnswer({7, 9, 7, 7}, {{7, "Run faster"}, {9, "Build towers"}})});
    server.Set(kCreatives, {200, Data({})});
    Sync();
    ASSERT_EQ(client->crossPromoData.size(), 2u);
    EXPECT_EQ(client->crossPromoData[0].Project, 7);
    EXPECT_EQ(client->crossPromoData[0].PromoMessage, std::vector<std::string>{"Run faster"});
    EXPECT_EQ(client->crossPromoData[1].Project, 9);
    EXPECT_TRUE(Logged("Coinweave: Promo projects answer lists a project more than once; 2 repeated listing(s) left out"));
    // The shortened list also goes into the second request, where Count is 2 and not 4.
    EXPECT_EQ(BodyOf(kCreatives), engine::WebClient::EncodeForm({{"ProjectId1", "7"},
                                                                 {"ProjectId2", "9"},
                                                                 {"Signature", kSignature},
                                                                 {"Platform", "Google"},
                                                                 {"Count", "2"}}));
}

TEST_F(TovaniAdsSyncTest, RefusalsOfOutsideInputAreWrittenEvenWithTheLogSwitchOff) {
    TovaniInteractive::Shared::SharedUtils::EnableLogs = false;
    ServeTwoProjects();
    // Replaces the list from ServeTwoProjects(). Project 7 keeps both its pictures and loses just
    // the video, while project 9 has an icon alone and would normally cause the eligibility
    // warning.
    server.Set(kCreatives, {200, Data({Creative("Seven", 7, 1, "7/icon.png"), Creative("Seven", 7, 2, "7/inter.png"),
                                       Creative("Seven", 7, 4, "../escape.mp4"), Creative("Nine", 9, 1, "9/icon.png")})});
    Serve("7/inter.png", "<html>hello</html>");
    Sync();
    EXPECT_TRUE(Logged("Coinweave: Refused creative path \"../escape.mp4\" of project 7"));
    EXPECT_TRUE(Logged("Coinweave: Ads download Failed.7/inter.png: not a PNG or JPEG image"));
    // Project 9's warning is due here, so its absence shows that the switch is really off while
    // the two refusals got through.
    EXPECT_FALSE(LoggedPart("Hasn't Been Synced"));  // an ordinary line, still behind the switch
}

// One answer to a creative request that must not leave a file in the cache.
struct BadDownload {
    const char* name;
    int status;
    std::string body;
    const char* warning;
};

class BadDownloads : public TovaniAdsSyncTest, public ::testing::WithParamInterface<BadDownload> {};

TEST_P(BadDownloads, NeverBecomeCacheFilesAndTheSyncStillCompletes) {
    ServeTwoProjects();
    Serve("7/inter.png", GetParam().body, GetParam().status);
    Sync();
    EXPECT_TRUE(client->FetchCompleted());
    EXPECT_EQ(client->crossPromoURLs.size(), 4u);  // the entry stays, without a file
    EXPECT_TRUE(Logged(GetParam().warning)) << GetParam().warning;
    std::vector<std::string> files;
    // Goes through the whole folder instead of testing one path, so a partly written or temporary
    // file left behind would be found too.
    for (const auto& e : fs::directory_iterator(Folder() / "7")) {
        const std::string name = e.path().filename().string();
        if (name != ".inter.png.overcap") files.push_back(name);  // a refusal remembered, not a creative
    }
    EXPECT_EQ(files, std::vector<std::string>{"icon.png"});
    // The bad download comes second of four, so this file shows that the later ones still ran.
    EXPECT_TRUE(fs::is_regular_file(Folder() / "9/inter.png"));
}

// The first half still begins with the PNG signature, so the file passes as an image and fails
// just when it is decoded.
std::string Truncated() {
    const std::string png = HouseAdsFixture::Png(64, 64, 9, 9, 9);
    return png.substr(0, png.size() / 2);
}

std::string ClaimsGigapixels() {
    // The small picture stays as it is and only its header is changed, so the refusal has to come
    // from the claimed size and not from the amount of data.
    std::string png = HouseAdsFixture::Png(2, 2);
    // IHDR width and height (big endian) right after the signature and chunk header.
    const std::string huge = std::string("\x00\x00\x13\x88", 4);  // 5000 a side, past the cap
    // The signature takes 8 bytes and the chunk's length and type 4 each, which puts the width at
    // 16 and the height at 20. The bytes 13 88 are 19 x 256 + 136 = 5000.
    png.replace(16, 4, huge);
    png.replace(20, 4, huge);
    return png;
}

// A bad status is logged without the file's name, whereas a refused content names the file and the
// reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDownloads,
    ::testing::Values(BadDownload{"NotFound", 404, "Sorry, nothing configured here",
                                  "Coinweave: Ads download Failed.HTTP status 404"},
                      BadDownload{"Empty", 200, "", "Coinweave: Ads download Failed.7/inter.png: empty file"},
                      BadDownload{"Truncated", 200, Truncated(),
                                  "Coinweave: Ads download Failed.7/inter.png: image does not decode"},
                      BadDownload{"NotAnImage", 200, "<html>hello</html>",
                                  "Coinweave: Ads download Failed.7/inter.png: not a PNG or JPEG image"},
                      BadDownload{"RadianceHdr", 200, Bytes(kCreatives / "radiance-truncated.hdr"),
                                  "Coinweave: Ads download Failed.7/inter.png: not a PNG or JPEG image"},
                      BadDownload{"TooLarge", 200, ClaimsGigapixels(),
                                  "Coinweave: Ads download Failed.7/inter.png: image larger than the cap"}),
    [](const auto& c) { return std::string(c.param.name); });

/// A creative refused on the first start, and how often it has been asked for after each of
/// three starts: the first, the next with the same caps, the third with a download cap four
/// times larger.
struct RefusedCreative {
    const char* name;
    int status;
    std::string body;
    std::size_t downloadCap;  ///< the web client's cap on downloads, in bytes
    // Running totals and not counts per start: {1, 2, 3} means one request on each start, {1, 1,
    // 1} a single request in all.
    std::vector<int> asked;
};

class RefusedCreatives : public TovaniAdsSyncTest, public ::testing::WithParamInterface<RefusedCreative> {
protected:
    /// A new client, as a new run of the game makes, synced.
    void Start() {
        // Only the client is replaced. The cache folder stays, and with it whatever the last run
        // remembered about refused files.
        if (client) world().Destroy(&client->gameObject());
        Frames(1);
        client = &world().CreateObject("TovaniAds").AddComponent<TovaniInteractive::TovaniAds::TovaniAds>();
        Sync();
    }
    // The server keeps its list for the whole test, so this counts the requests of all starts so
    // far.
    int Asked(const std::string& fileLink) const {
        const auto seen = Downloads();
        return static_cast<int>(std::count(seen.begin(), seen.end(), fileLink));
    }
};

TEST_P(RefusedCreatives, OnlyOneOverACapIsNotAskedForAgainOnLaterStartsWhileTheCapsStay) {
    const RefusedCreative& c = GetParam();
    ServeTwoProjects();
    Serve("7/inter.png", c.body, c.status);
    auto& limits = world().Service<engine::WebClient>().limits;
    limits.maxDownloadBytes = c.downloadCap;
    std::vector<int> asked;
    for (int start = 0; start < 3; ++start) {
        // A refusal for size holds just for the cap it was made under. With 1000 raised to 4000,
        // the body of 3000 bytes fits and has to be asked for again.
        if (start == 2) limits.maxDownloadBytes = c.downloadCap * 4;
        Start();
        ASSERT_TRUE(client->FetchCompleted());
        asked.push_back(Asked("7/inter.png"));
        if (start == 1) {
            // The three good pictures are fetched once, on the first start. The total is therefore
            // 4 when the refused one was skipped and 5 when it was asked for twice.
            EXPECT_EQ(Downloads().size(), static_cast<std::size_t>(3 + asked[1])) << "the creatives that arrived are reused";
            // The skip is logged exactly when the second start sent no new request for the file.
            EXPECT_EQ(LoggedPart("Ads download skipped.7/inter.png: "), asked[1] == 1);
        }
        EXPECT_FALSE(fs::exists(Folder() / "7/inter.png"));
        EXPECT_TRUE(client->ShowInterstitial()) << "project 9's turn, not one that shows nothing";
        // A new client begins its rotation afresh, so project 7 would be first on each start if
        // its picture were there.
        EXPECT_EQ(client->currentInterstitialProject, 9);
    }
    EXPECT_EQ(asked, c.asked);
}

// The oversized picture is refused for its sides, so a larger download cap does not bring it back
// and its count stays at 1. The last three cases are over no cap and are tried again on each
// start.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedCreatives,
    ::testing::Values(
        RefusedCreative{"OverTheDownloadCap", 200, std::string(3000, 'x'), 1000, {1, 1, 2}},
        RefusedCreative{"ImageSidesOverTheCap", 200, ClaimsGigapixels(), 256u << 20, {1, 1, 1}},
        RefusedCreative{"NotFound", 404, "Sorry, nothing configured here", 256u << 20, {1, 2, 3}},
        RefusedCreative{"NotAnImage", 200, "<html>hello</html>", 256u << 20, {1, 2, 3}},
        RefusedCreative{"Empty", 200, "", 256u << 20, {1, 2, 3}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(TovaniAdsSyncTest, ACachedImageThatNoLongerDecodesIsFetchedAgain) {
    ServeTwoProjects();
    Write("7/icon.png", "garbage");
    Sync();
    // The icon is first in catalogue order, so its request leads the list once the cached file has
    // been thrown away.
    EXPECT_EQ(Downloads().front(), "7/icon.png");
    EXPECT_TRUE(Logged("Coinweave: Cached creative 7/icon.png dropped: not a PNG or JPEG image"));
}

TEST_F(TovaniAdsSyncTest, AJpegPictureIsKeptAsACreative) {
    ServeTwoProjects();
    std::string jpeg;
    // Four equal pixels of three bytes each, the smallest input needed for a 2 x 2 picture.
    const unsigned char rgb[3 * 4] = {10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30};
    stbi_write_jpg_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        },
        &jpeg, 2, 2, 3, rgb, 90);
    // Served under a .png name, so the content decides what is accepted and not the ending.
    Serve("7/inter.png", jpeg);
    Sync();
    EXPECT_TRUE(client->FetchCompleted());
    // The bytes are stored as they came, without being converted to the format of the name.
    EXPECT_EQ(Bytes(Folder() / "7/inter.png"), jpeg);
}

// A body served in place of a clip that is no MP4 or MOV file.
struct HostileVideo {
    const char* name;
    std::string body;
};

class HostileVideos : public TovaniAdsSyncTest, public ::testing::WithParamInterface<HostileVideo> {};

TEST_P(HostileVideos, AreRefusedWhenDownloadedAndNotKept) {
    ServeTwoProjects(GetParam().body);
    Sync();
    EXPECT_TRUE(client->FetchCompleted());
    for (const char* link : {"7/clip.mp4", "9/clip.mp4"}) {
        // The download is checked under this temporary name before it may take the final one, so
        // the log line names this path.
        const fs::path incoming = Folder() / (std::string(link) + ".incoming");
        EXPECT_TRUE(Logged(std::string("Coinweave: Ads download Failed.") + link + ": " + incoming.string() +
                           " is not an MP4 or MOV file"))
            << link;
        // Neither name may remain, not even as a link, which is why the link itself is examined
        // here.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Folder() / link))) << link;
        EXPECT_FALSE(fs::exists(fs::symlink_status(incoming))) << link;
    }
    // Pictures of the same project are kept; a refused video affects nothing but its own file.
    EXPECT_TRUE(fs::is_regular_file(Folder() / "7/icon.png"));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileVideos,
                         ::testing::Values(
                             // Names itself as a variant: FFmpeg's playlist reader then allocates without end.
                             HostileVideo{"SelfReferencingPlaylist",
                                          "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nclip.mp4\n"},
                             HostileVideo{"PlaylistNamingALocalFile",
                                          "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\n" +
                                              fs::absolute(kClip).lexically_normal().string() + "\n#EXT-X-ENDLIST\n"},
                             HostileVideo{"ConcatList", "ffconcat version 1.0\nfile icon.png\n"},
                             HostileVideo{"RadianceHdr", Bytes(kCreatives / "radiance-truncated.hdr")},
                             HostileVideo{"Picture", HouseAdsFixture::Png(8, 8)}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TovaniAdsSyncTest, ACachedPlaylistIsDroppedAtTheStartAndTheRealClipTakesItsPlace) {
    const std::string clip = Bytes(kClip);
    ServeTwoProjects(clip);
    // Two cached clips, one bad and one good, so the test can see that just the bad one is
    // replaced.
    Write("7/clip.mp4", "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1\nclip.mp4\n");
    Write("9/clip.mp4", clip);
    Sync();
    // This check runs on the file in its final place, so the message names that path and not an
    // .incoming one.
    EXPECT_TRUE(Logged("Coinweave: Cached creative 7/clip.mp4 dropped: " + (Folder() / "7/clip.mp4").string() +
                       " is not an MP4 or MOV file"));
    const auto downloads = Downloads();
    EXPECT_NE(std::find(downloads.begin(), downloads.end(), "7/clip.mp4"), downloads.end());
    EXPECT_EQ(std::find(downloads.begin(), downloads.end(), "9/clip.mp4"), downloads.end());  // a clip stays
    EXPECT_EQ(Bytes(Folder() / "7/clip.mp4"), clip);
}

}  // namespace
