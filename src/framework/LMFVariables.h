#pragma once

#include <optional>
#include <string>

#include "framework/FrameworkEnums.h"

/// The backend's project record: the live switches of a published game.
/// JSON: {"TestAds": bool, "ShowAds": bool, "ShowCrossPromo": bool, "EnableLog": bool,
///        "CampaignType": int, "CampaignOverride": int}; an absent member takes the value below.
struct LMFVariables {
    bool TestAds = false;                                         ///< Becomes EnableTestAds.
    bool ShowAds = true;                                          ///< Becomes EnableAdvertisements.
    bool ShowCrossPromo = false;                                  ///< Becomes EnableCrossPromo.
    bool EnableLog = false;                                       ///< Becomes EnableLogs.
    CampaignType Campaign = CampaignType::LocalCampaign;          ///< JSON "CampaignType".
    CampaignType CampaignOverride = CampaignType::LocalCampaign;  ///< Becomes ReceiveUniversalAds.

    /// The record in `answer`, or none with the reason in `why` when the answer is not one JSON
    /// object or a switch is present and not a boolean: the switches are taken all or none.
    /// Campaign numbers are kept as they come, also outside the named CampaignType values (they
    /// are stored, never acted on); one that is not a whole number is taken as absent and named
    /// in `setAside` (empty when nothing was set aside). A campaign never refuses the record, so
    /// an odd campaign cannot cancel a remote switch such as "ShowAds": false.
    static std::optional<LMFVariables> FromAnswer(const std::string& answer, std::string& why, std::string& setAside);
};
