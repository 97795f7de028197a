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
    /// object, or a member is present with the wrong type (a switch that is not a boolean, a
    /// campaign that is not the number of a CampaignType). A record is taken whole or not at all.
    static std::optional<LMFVariables> FromAnswer(const std::string& answer, std::string& why);
};
