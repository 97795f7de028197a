#pragma once

#include <string>
#include <vector>

namespace TovaniInteractive::TovaniAds {

/// A project to promote, as listed by the backend (it names the member "Id").
struct CrossPromoId {
    int Project = 0;
};

/// One promotional text of a project.
struct PromoText {
    int Project = 0;
    std::string PromoMessage;
};

/// A promoted project with all its texts, in answer order.
struct CrossPromoData {
    explicit CrossPromoData(int project) : Project(project) {}
    int Project = 0;
    std::vector<std::string> PromoMessage;
};

/// One creative: the promoted app's display name, its project, its kind (an AdTypes number:
/// 1 icon, 2 interstitial image, 4 video), its path below the backend's creative folder and
/// below the data folder, and the store link a tap opens.
struct CrossPromoURL {
    std::string Name;
    int Project = 0;
    int AdType = 0;
    std::string FileLink;
    std::string DownloadLink;
};

/// Creative kinds as the backend numbers them.
inline constexpr int kIconKind = 1;
inline constexpr int kInterstitialKind = 2;
inline constexpr int kVideoKind = 4;

}  // namespace TovaniInteractive::TovaniAds
