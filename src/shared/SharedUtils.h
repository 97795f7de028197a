#pragma once

#include <string>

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

    // Identity, with the values held before the settings are applied.
    static inline int ProjectID = -1;           ///< Backend project number; -1 = none assigned.
    static inline std::string Signature;        ///< Owner signature, form field "Signature".
    static inline bool EnableLogs = false;      ///< Switch of the six log functions below.
    static inline bool TestAds = false;         ///< Copied from the settings; nothing reads it.
    static inline Brands Brand = Brands::PulsarGames;
    static inline Platforms Platform = Platforms::Google;
    static inline ProjectCategory Category = ProjectCategory::Action;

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

}  // namespace TovaniInteractive::Shared
