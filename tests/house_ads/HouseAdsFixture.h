#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "house_ads/TovaniAds.h"
#include "support/BackendWorld.h"

namespace testsupport {

/// A backend world with the house-ads client on an object of its own and the project identity
/// set, plus helpers to serve a catalogue and small PNG creatives made here.
class HouseAdsFixture : public BackendWorld {
public:
    static constexpr const char* kProjects = "/tovaniads/scripts/fetchcpproject.php";
    static constexpr const char* kCreatives = "/tovaniads/scripts/fetchcpadurl.php";

    /// A w x h PNG filled with one colour.
    static std::string Png(int w, int h, unsigned char r = 200, unsigned char g = 80, unsigned char b = 40);
    /// One creative record of the backend's answer.
    static std::string Creative(const std::string& name, int project, int adType, const std::string& fileLink,
                                const std::string& link = "https://play.google.com/store/apps/details?id=x");
    /// {"Data": [records...]}
    static std::string Data(const std::vector<std::string>& records);
    /// The project answer: ids on the first line (member "Id"), texts on the second.
    static std::string ProjectAnswer(const std::vector<int>& ids,
                                     const std::vector<std::pair<int, std::string>>& texts);

protected:
    void SetUp() override;
    void TearDown() override;

    /// Serves `body` at the creative folder's `fileLink`.
    void Serve(const std::string& fileLink, const std::string& body, int status = 200);
    /// Serves a catalogue: projects 7 and 9, each with an icon, an interstitial and a video
    /// path (the video body is whatever `video` holds).
    void ServeTwoProjects(const std::string& video = "");

    /// Starts the sync and runs frames until the chain has ended (completed or given up).
    void Sync();
    /// Requests to the creative folder, in the order they arrived.
    std::vector<std::string> Downloads() const;
    int Count(const std::string& line) const;
    std::filesystem::path Folder() const;
    void Write(const std::filesystem::path& relative, const std::string& bytes) const;

    TovaniInteractive::TovaniAds::TovaniAds* client = nullptr;
};

}  // namespace testsupport
