/*
 * Sets up a house-ads client against a local server and builds the answers that server gives. The
 * text helpers nest: Creative() makes one record, Data() wraps records in an envelope, and
 * ProjectAnswer() joins two envelopes. A test first registers its answers, by ServeTwoProjects()
 * or by hand, then calls Sync(), and afterwards reads the client's fields, the requests seen, the
 * log or the cache folder.
 */
#include "house_ads/HouseAdsFixture.h"

#include <stb/stb_image_write.h>

#include <fstream>

#include "platform/app/Application.h"
#include "platform/core/GameObject.h"
#include "platform/json/JsonFields.h"
#include "platform/links/Links.h"
#include "shared/SharedUtils.h"

using TovaniInteractive::Shared::SharedUtils;

namespace testsupport {

// The base world comes first because the client is created in it. Launching links is switched off
// and the record emptied, so a test that compares Links::Opened() sees just its own clicks.
void HouseAdsFixture::SetUp() {
    BackendWorld::SetUp();
    SharedUtils::ProjectID = 42;
    SharedUtils::Signature = kSignature;
    engine::Links::SetLaunchEnabled(false);
    engine::Links::ClearRecord();
    client = &world().CreateObject("TovaniAds").AddComponent<TovaniInteractive::TovaniAds::TovaniAds>();
}

void HouseAdsFixture::TearDown() {
    // The client belongs to the world, so the pointer is dropped before the base class takes that
    // world down.
    client = nullptr;
    SharedUtils::ProjectID = -1;
    SharedUtils::Signature.clear();
    engine::Links::ClearRecord();
    BackendWorld::TearDown();
}

std::string HouseAdsFixture::Png(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    // Four bytes a pixel, so an 8 x 8 picture takes 256. The cast comes first so that the whole
    // product is worked out in size_t.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = 255;
    }
    std::string out;
    // The writer may hand over the file in several pieces, so the callback appends each one to the
    // string passed as its context. The last argument is the length of a row in bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        },
        &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

std::string HouseAdsFixture::Creative(const std::string& name, int project, int adType, const std::string& fileLink,
                                      const std::string& link) {
    return engine::Json{{"Name", name}, {"Project", project}, {"AdType", adType}, {"FileLink", fileLink},
                        {"DownloadLink", link}}
        .dump();
}

std::string HouseAdsFixture::Data(const std::vector<std::string>& records) {
    std::string out = "{\"Data\":[";
    // The comma goes before each record except the first, so an empty list gives a valid empty
    // array.
    for (std::size_t i = 0; i < records.size(); ++i) out += (i ? "," : "") + records[i];
    return out + "]}";
}

std::string HouseAdsFixture::ProjectAnswer(const std::vector<int>& ids,
                                           const std::vector<std::pair<int, std::string>>& texts) {
    std::vector<std::string> idRecords, textRecords;
    for (int id : ids) idRecords.push_back("{\"Id\":" + std::to_string(id) + "}");
    for (const auto& [project, text] : texts)
        textRecords.push_back(engine::Json{{"Project", project}, {"PromoMessage", text}}.dump());
    // The newline is what splits the answer into its two parts; the client refuses an answer of
    // one line.
    return Data(idRecords) + "\n" + Data(textRecords);
}

void HouseAdsFixture::Serve(const std::string& fileLink, const std::string& body, int status) {
    server.Set("/tovaniads/ads/" + fileLink, {status, body, "application/octet-stream"});
}

void HouseAdsFixture::ServeTwoProjects(const std::string& video) {
    server.Set(kProjects, {200, ProjectAnswer({7, 9}, {{7, "Run faster"}, {9, "Build towers"}, {9, "Defend"}})});
    std::vector<std::string> records = {
        Creative("Seven", 7, 1, "7/icon.png", "https://play.google.com/store/apps/details?id=seven"),
        Creative("Seven", 7, 2, "7/inter.png", "https://play.google.com/store/apps/details?id=seven"),
        Creative("Nine", 9, 1, "9/icon.png", "https://play.google.com/store/apps/details?id=nine"),
        Creative("Nine", 9, 2, "9/inter.png", "https://play.google.com/store/apps/details?id=nine"),
    };
    // Without a video body the catalogue has no video entries at all, which differs from listing a
    // video whose download fails.
    if (!video.empty()) {
        records.push_back(Creative("Seven", 7, 4, "7/clip.mp4", "https://play.google.com/store/apps/details?id=seven"));
        records.push_back(Creative("Nine", 9, 4, "9/clip.mp4", "https://play.google.com/store/apps/details?id=nine"));
        Serve("7/clip.mp4", video);
        Serve("9/clip.mp4", video);
    }
    server.Set(kCreatives, {200, Data(records)});
    Serve("7/icon.png", Png(8, 8, 255, 0, 0));
    Serve("7/inter.png", Png(16, 9, 0, 255, 0));
    Serve("9/icon.png", Png(8, 8, 0, 0, 255));
    Serve("9/inter.png", Png(16, 9, 255, 255, 0));
}

// Four rounds at most, so a chain that gives up cannot hang the test. It checks nothing itself:
// the caller has to look at FetchCompleted(). The last Settle() runs in either case.
void HouseAdsFixture::Sync() {
    client->TovaniAdsInit();
    // Each step of the chain starts the next one's request within a frame of the answer.
    for (int i = 0; i < 4 && !client->FetchCompleted(); ++i) {
        Settle();
        Frames(2);
    }
    Settle();
}

std::vector<std::string> HouseAdsFixture::Downloads() const {
    std::vector<std::string> out;
    // The prefix is 15 characters long, so /tovaniads/ads/7/icon.png is listed as 7/icon.png, the
    // same form as a record's file link.
    for (const auto& s : server.seen())
        if (s.path.rfind("/tovaniads/ads/", 0) == 0) out.push_back(s.path.substr(15));
    return out;
}

int HouseAdsFixture::Count(const std::string& line) const {
    // Each comparison adds 1 or 0, and just whole lines count, not parts of them.
    int n = 0;
    for (const auto& l : log.lines) n += l.text == line;
    return n;
}

std::filesystem::path HouseAdsFixture::Folder() const { return engine::Application::persistentDataPath(); }

void HouseAdsFixture::Write(const std::filesystem::path& relative, const std::string& bytes) const {
    // Creates the project folder on the way, so a test can plant 7/icon.png in an empty cache.
    std::filesystem::create_directories((Folder() / relative).parent_path());
    std::ofstream(Folder() / relative, std::ios::binary) << bytes;
}

}  // namespace testsupport
