#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/AdPlacements.h"
#include "framework/AdRhythm.h"
#include "framework/FrameworkEnums.h"
#include "framework/MoreFunURL.h"
#include "framework/SocialMediaURL.h"
#include "platform/json/JsonFields.h"
#include "shared/SharedEnums.h"

/// The framework's per-project settings: identity, ad switches, store and social links, time
/// scales, locks and the ad placement of each screen.
///
/// One instance is held for the process. Instance() loads it on first use from the resource
/// "TovaniInteractive/Lumenframe/LMFSettings" (JSON, members named as the fields, enumerations
/// as enumerator names); a missing resource, or one that is not a JSON object, gives the
/// defaults below. Nothing is ever written back: run-time changes (backend overrides, the real
/// character count) live in memory only. Every static operation goes through Instance().
/// Main thread only.
class LMFSettings {
public:
    static constexpr const char* LMFSettingsAssetName = "LMFSettings";
    static constexpr const char* LMFSettingsPath = "Resources/TovaniInteractive/Lumenframe";
    static constexpr const char* LMFSettingsAssetExtension = ".asset";
    /// Resource path the settings are loaded from.
    static constexpr const char* kResourcePath = "TovaniInteractive/Lumenframe/LMFSettings";
    /// Value of every link until the project is set up.
    static constexpr const char* kNotFetched = "Not Fetched";

    // Authored values, in declaration order, with the defaults of a game without settings.
    std::string UserSignature;  ///< Identifies the owner to the backend (form field "Signature").
    int ProjectID = 0;          ///< The project's number at the backend.
    std::string ProjectName;
    std::string CompanyName;
    std::string BundleIdentifier;
    std::string AppleID;  ///< Numeric Apple app-store identifier, for the Apple rate link.
    std::string ProjectVersion;
    TovaniInteractive::Shared::Brands Brand = TovaniInteractive::Shared::Brands::PulsarGames;
    TovaniInteractive::Shared::ProjectCategory Category = TovaniInteractive::Shared::ProjectCategory::Action;
    TovaniInteractive::Shared::Platforms Platform = TovaniInteractive::Shared::Platforms::Google;
    bool EnableAdvertisements = false;  ///< Master switch of network ads.
    bool EnableTestAds = false;
    bool EnableCrossPromo = false;  ///< House cross-promotion ads allowed.
    bool EnableLogs = false;        ///< Framework log switch, copied to SharedUtils.
    std::string RateUs_Google = kNotFetched;
    std::string RateUs_Amazon = kNotFetched;
    std::string RateUs_Apple = kNotFetched;
    std::string MoreGames_Google = kNotFetched;
    std::string MoreGames_Amazon = kNotFetched;
    std::string MoreGames_Apple = kNotFetched;
    std::string SocialMedia_Facebook = kNotFetched;
    std::string SocialMedia_Youtube = kNotFetched;
    std::string SocialMedia_Instagram = kNotFetched;
    std::vector<std::string> Icon;  ///< Resource path of the game's icon (exactly one expected).
    std::string PromoText_1;
    std::string PromoText_2;
    std::string PromoText_3;
    std::vector<std::string> InterstitialAds;  ///< Resource paths of the game's own interstitial images.
    std::vector<std::string> VideoAds;         ///< Resource paths of the game's own video clips.
    bool FadeTransition = true;                ///< Screen switches inside a scene fade.
    float DefaultTimeScale = 1.0f;             ///< Global time scale in play and menus. [Limit: >= 0]
    float PauseTimeScale = 0.01f;           ///< Global time scale while paused or waiting; 0.01, not 0. [Limit: >= 0]
    bool LockLevels = true;                 ///< Offered by GetLockLevels; this game does not read it.
    int PlayableLevels = 10;                ///< Offered by GetPlayableLevels; this game does not read it.
    bool LockPlayers = true;                ///< Characters can be locked.
    int TotalPlayers = 3;                   ///< Selectable characters; the player selection sets the real count.
    std::vector<AdPlacements> AdPlacement;  ///< Ad behaviour per screen; replaced from the backend.
    AdRhythm AdRhythms;  ///< How often each placement's ad may come (JSON "AdRhythm"); kept over the backend's answer.
    std::vector<int> ProjectIDs;            ///< Backend numbers of the games to cross-promote.

    /// The held instance, loaded on first use.
    static LMFSettings& Instance();
    /// Forgets the held instance; the next Instance() loads the resource again (tests).
    static void ResetInstance();
    /// Holds `settings` as the instance (tests, tools).
    static void SetInstance(LMFSettings settings);
    /// Defaults with the members of `j` applied ("members present replace, members absent
    /// keep"); members of the wrong type, unknown enumerator names, negative or non-finite time
    /// scales and malformed placements are skipped with a logged warning.
    static LMFSettings FromJson(const engine::Json& j);

    // Run-time accessors.
    static const std::string& GetSignature();
    static int GetProjectID();
    static TovaniInteractive::Shared::Platforms GetPlatform();
    static TovaniInteractive::Shared::Brands GetBrand();
    static bool IsAdvertisementsEnabled();
    static bool IsCrossPromoEnabled();
    static bool EnableFadeTransition();
    static float GetDefaultTimeScale();
    static float GetPauseTimeScale();
    static int GetPlayableLevels();
    static bool GetLockLevels();
    static int GetTotalPlayers();
    static bool GetLockPlayers();
    /// The more-games / rate link of the current Platform; none for UDP.
    static std::optional<std::string> GetMoreGamesURL();
    static std::optional<std::string> GetRateUsURL();
    static const std::string& GetFacebookURL();
    static const std::string& GetYoutubeURL();
    static const std::string& GetInstagramURL();
    /// A copy of the first entry of AdPlacement for `placementName`; none when there is none.
    static std::optional<AdPlacements> GetPlacementByName(TovaniInteractive::Shared::PlacementNames placementName);

    // Run-time mutators (memory only).
    static void OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets, bool enableCrosspromo,
                                        bool enableLogs, CampaignType campaignType, CampaignType campaignOverride);
    static void OverridePlacements(std::vector<AdPlacements> placements);
    /// Copies ProjectID, UserSignature, EnableLogs, EnableTestAds, Brand, Platform and Category
    /// into the statics of SharedUtils.
    static void OverrideSharedData();
    static void SetTotalPlayers(int PlayersCount);
    /// Builds the three rate links from the app's bundle identifier and AppleID, on the hosts of
    /// StoreHosts; both values are percent-encoded.
    void SetRateUsURLs();

    /// Campaign values as delivered by the backend; stored only, so a number outside the named
    /// CampaignType values is kept as it came.
    CampaignType GetCampaignType() const { return campaignType; }
    CampaignType GetReceiveUniversalAds() const { return receiveUniversalAds; }

    // Validation for the settings tooling (the game does not call these). Each returns whether
    // the value passes and, when it does not, puts the message to show in its last argument.
    bool ValidateSignature(const std::optional<std::string>& signature, std::string& errorMessage) const;
    bool ValidateBundleIdentifier(TovaniInteractive::Shared::Brands brand, std::string& errorMessage) const;
    /// The app's bundle identifier is not empty and contains the brand's name in lower case, for
    /// PulsarGames, EmberlineStudio and Greyquill; false for NorthpawGames.
    bool IsBundleIDValid() const;
    bool ValidateAppleID(const std::string& ID, std::string& msg) const;
    bool VerifyIcon(const std::vector<std::string>& icon, std::string& msg) const;
    bool VerifyStatements(const std::string& statement, std::string& msg) const;
    bool VerifyInterstitialAds(const std::vector<std::string>& Icon, std::string& msg) const;
    bool VerifyVideoAds(const std::vector<std::string>& Video, std::string& msg) const;
    /// No entry is 0 and no number occurs twice; the duplicate message wins when both faults
    /// are present.
    bool VerifyCrossPromos(const std::vector<int>& ProjectIDs, std::string& errorMessage) const;

private:
    CampaignType campaignType = CampaignType::UniversalCampaign;
    CampaignType receiveUniversalAds = CampaignType::UniversalCampaign;
};
