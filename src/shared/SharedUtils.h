#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "shared/ProjectMeta.h"
#include "shared/SharedEnums.h"

namespace TovaniInteractive::Shared {

/// Project identity and services shared by the framework (Lumenframe), the ad layer (Adweave)
/// and the house-ads client (TovaniAds). Static only; never constructed.
///
/// The identity statics are written only by LMFSettings::OverrideSharedData; everything else
/// reads them here. All calls run on the main thread.
class SharedUtils {
public:
    SharedUtils() = delete;

    /// Sync steps recorded in ProjectMeta; the record stores the enumerator's name.
    enum class SyncTypes {
        Project = 0,
        Icon = 1,
        Interstitial = 2,
        Placements = 3,
        IdFetch = 4,
        NetworkData = 5,
        Video = 6,
        CPId = 7,
    };

    /// File name of the sync record, in the "ProjectSettings" folder beside the data folder.
    static constexpr const char* kProjectMetaFileName = "ProjectMeta.asset";

    // Identity, with the values held before the settings are applied.
    static inline int ProjectID = -1;       ///< Backend project number; -1 = none assigned.
    static inline std::string Signature;    ///< Owner signature, form field "Signature".
    static inline bool EnableLogs = false;  ///< Switch of the six log functions below.
    static inline bool TestAds = false;     ///< Copied from the settings; nothing reads it.
    static inline Brands Brand = Brands::PulsarGames;
    static inline Platforms Platform = Platforms::Google;
    static inline ProjectCategory Category = ProjectCategory::Action;

    static int GetProjectId();
    static Platforms GetCurrentPlatform();
    /// True only when the preference "ConsentGiven" (default 0) is 1: 0 refused, 1 given,
    /// 2 not decided yet.
    static bool GDPRConsent();
    /// Portrait for a portrait or upside-down portrait screen; Landscape for every other one
    /// (either landscape, auto-rotation, unknown).
    static Orientation GameOrientation();

    /// Opens the store page of `appID` for the current Platform through engine::Links; the
    /// hosts come from StoreHosts. Nothing is opened for UDP. `appID` is percent-encoded.
    static void OpenAppURL(const std::string& appID);
    /// The store link OpenAppURL opens, or none for UDP.
    static std::optional<std::string> AppURL(Platforms platform, const std::string& appID);

    /// <parent of the absolute data folder>/ProjectSettings/ProjectMeta.asset.
    static std::filesystem::path GetSavePath();
    /// The sync record, or none when its file does not exist (or cannot be read as JSON).
    static std::optional<ProjectMeta> GetMeta();
    /// Whether the sync record lists the step `syncType` for `platform` (exact text matches) in
    /// AdCompleted (`isInterstitial`) or CheckList. An entry's presence counts, not its flag.
    static bool IsSynced(SyncTypes syncType, const std::string& platform, bool isInterstitial);

    /// Backend error test of the ad layer: the lower-cased answer contains "failed", "sorry",
    /// "invalid" or "mismatch". A regular answer that contains one of the words counts too.
    static bool HasError_AW(const std::string& query);
    /// Backend error test of the framework: as HasError_AW, but "failed" is not tested when
    /// `ignore` is true.
    static bool HasError_LMF(const std::string& query, bool ignore);

    // Log functions. Each writes "Lumenframe: " (framework family) or "Coinweave: " (advertising
    // family) followed by the message to the platform log at the information level, and only
    // while EnableLogs is set. The three variants of a family behave alike; the name records
    // the caller's intent.
    static void ShowMessage_LMF(const std::string& message);
    static void ShowWarning_LMF(const std::string& message);
    static void ShowError_LMF(const std::string& message);
    static void ShowMessage_AW(const std::string& message);
    static void ShowWarning_AW(const std::string& message);
    static void ShowError_AW(const std::string& message);
};

std::string_view ToString(SharedUtils::SyncTypes v);
template <>
std::optional<SharedUtils::SyncTypes> Parse<SharedUtils::SyncTypes>(std::string_view name);

}  // namespace TovaniInteractive::Shared
