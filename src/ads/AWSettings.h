#pragma once

#include <string>

#include "ads/AdIds.h"
#include "ads/BannerSizes.h"
#include "ads/GameAnalyticsIDs.h"
#include "platform/json/JsonFields.h"
#include "platform/sdk/Mediation.h"
#include "shared/SharedEnums.h"

/// The ad layer's authored settings: brand, store platform, the mediation app key per store,
/// banner format and place, the integration check switch, and the install-attribution key.
///
/// One instance is held for the process. Instance() loads it on first use from the resource
/// "TovaniInteractive/Adweave/AWSettings" (JSON, members named as the fields, enumerations by
/// enumerator name; BannerSize may also be a number, BannerPosition "Top"/"Bottom" or 1/2); a
/// missing resource, or one that is not a JSON object, gives the values on construction below.
///
/// Keys are configuration, never constants of the code, and secrets: nothing here logs them
/// (a mistyped key member is reported by name only). Main thread only.
class AWSettings {
public:
    static constexpr const char* AWSettingsAssetName = "AWSettings";
    static constexpr const char* AWSettingsPath = "Resources/TovaniInteractive/Adweave";
    static constexpr const char* AWSettingsAssetExtension = ".asset";
    /// Resource path the settings are loaded from.
    static constexpr const char* kResourcePath = "TovaniInteractive/Adweave/AWSettings";

    // Authored values, in declaration order, with the values on construction.
    bool EnablePlugin = false;     ///< Plug-in switch of the settings tooling.
    std::string UserSignature;     ///< Owner signature (validated by the tooling); empty = none.
    std::string BundleIdentifier;  ///< App bundle identifier (tooling only).
    TovaniInteractive::Shared::Brands Brand = TovaniInteractive::Shared::Brands::PulsarGames;
    TovaniInteractive::Shared::Platforms Platform = TovaniInteractive::Shared::Platforms::Google;
    std::string MEDKEY_Google;  ///< Mediation app key for Google (also Amazon and UDP builds).
    std::string MEDKEY_Amazon;  ///< Mediation app key for Amazon; not read by the game.
    std::string MEDKEY_Apple;   ///< Mediation app key for Apple.
    GameAnalyticsIDs GameAnalyticsIDs_Google;
    GameAnalyticsIDs GameAnalyticsIDs_Amazon;
    GameAnalyticsIDs GameAnalyticsIDs_Apple;
    BannerSizes BannerSize = BannerSizes::SMART;
    /// The SDK's banner position: top 1, bottom 2.
    engine::sdk::BannerPosition BannerPosition = engine::sdk::BannerPosition::Top;
    bool Logs = false;        ///< Not read: logging follows SharedUtils::EnableLogs.
    bool Validation = false;  ///< Ask the SDK to check its integration when mediation starts.
    /// API key of the install-attribution SDK (32 upper-case letters and digits), used when
    /// mediation starts and on every resume. A build setting, never logged.
    std::string AttributionApiKey;

    static AWSettings& Instance();
    /// Forgets the held instance; the next Instance() loads the resource again (tests).
    static void ResetInstance();
    /// Holds `settings` as the instance (tests, tools).
    static void SetInstance(AWSettings settings);
    /// Construction values with the members of `j` applied ("members present replace, members
    /// absent keep"); mistyped members and unknown names are skipped with a logged warning.
    static AWSettings FromJson(const engine::Json& j);

    static TovaniInteractive::Shared::Brands GetBrand();
    static TovaniInteractive::Shared::Platforms GetPlatform();
    static const std::string& GetMediationKey_Google();
    static const std::string& GetMediationKey_Apple();
    static bool GetValidation();
    static engine::sdk::BannerPosition GetBannerPosition();
    /// The SDK's format for BannerSize; a value outside the four gives the smart format.
    static engine::sdk::BannerSize GetBannerSize();
    static const std::string& GetAttributionApiKey();
    static void SetBrand(TovaniInteractive::Shared::Brands brand);
    static void SetPlatform(TovaniInteractive::Shared::Platforms platform);

    // Validators of the settings tooling; each tests the stored value (the argument is not
    // consulted) and, when it fails, puts the message to show in `errorMessage`.
    /// Stored UserSignature present and 35 to 55 characters long.
    bool ValidateSignature(const std::string& signature, std::string& errorMessage) const;
    /// Stored Brand within the four, and the app's bundle identifier non-empty and containing
    /// the brand's name in lower case.
    bool ValidateBrand(TovaniInteractive::Shared::Brands brand, std::string& errorMessage) const;

    /// The tooling's per-store key sets; not read by the game.
    const AdIds& GoogleIds() const { return Google_IDs; }
    const AdIds& AmazonIds() const { return Amazon_IDs; }
    const AdIds& AppleIds() const { return Apple_IDs; }

private:
    AdIds Google_IDs;
    AdIds Amazon_IDs;
    AdIds Apple_IDs;
};
