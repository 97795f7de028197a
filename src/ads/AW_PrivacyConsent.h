#pragma once

#include <optional>
#include <string>

#include "ads/ConsentDialogue.h"
#include "ads/EEARegionStatus.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

/// Settles, before any ad SDK starts, whether the player agrees to personalised ads.
///
/// InitializePrivacy checks the region once with a GET to the region endpoint
/// (BackendAddresses::RegionURL). Outside the EEA consent is recorded; inside it, the consent
/// dialogue is shown while the choice is undecided. Hiding the dialogue (also when it was never
/// shown) starts mediation of the live Adweave, once.
///
/// The choice lives in the preference "ConsentGiven": 2 undecided, 1 given, 0 refused. Outside
/// the EEA, and when the region check fails (Unknown), consent is recorded only while the choice
/// is undecided: a region answer never turns the player's refusal into consent.
///
/// While the dialogue is shown the global time scale is 0.001; hiding it restores the scale it
/// found, and only when it was shown. The dialogue is a root object that survives scene loads
/// (widgets are layered per root object; it draws above the panels).
class AW_PrivacyConsent : public engine::Component {
public:
    static constexpr const char* kConsentKey = "ConsentGiven";
    static constexpr float kDialogueTimeScale = 0.001f;
    static constexpr const char* kLandscapeTemplate =
        "TovaniInteractive/Adweave/Privacy/Templates/Consent-Dialogue (Landscape)";
    static constexpr const char* kPortraitTemplate =
        "TovaniInteractive/Adweave/Privacy/Templates/Consent-Dialogue (Portrait)";

    /// The region endpoint's answer {"is_request_in_eea_or_unknown": bool}.
    class GoogleServiceResponse {
    public:
        /// The record, or none when the answer is not a JSON object holding the member as a boolean.
        static std::optional<GoogleServiceResponse> FromAnswer(const std::string& answer);
        bool IsFromEEA() const { return is_request_in_eea_or_unknown; }

    private:
        bool is_request_in_eea_or_unknown = false;
    };

    /// Result of the region check; Unknown until it has ended.
    EEARegionStatus Region = EEARegionStatus::Unknown;

    /// Stores 2 in "ConsentGiven" when it is missing, then starts the region check.
    void InitializePrivacy();
    engine::Routine DetectRegionViaGoogleService();
    /// Builds the dialogue and shows it while the stored choice is undecided; otherwise hides it.
    void InitializeConsent();
    /// InEEA: true. Otherwise records consent while the choice is undecided and returns false.
    bool isConsentRequired();
    /// Shows the dialogue at time scale 0.001; nothing before it is built.
    void ShowConsent();
    /// Hides the dialogue, restores the time scale, and starts mediation if it has not started.
    void HideConsent();

    engine::GameObject* dialogueObject() const { return consentDialogue_.get(); }
    ConsentDialogue* dialogue() const { return _consent.get(); }
    bool isShown() const { return shown_; }

private:
    engine::Ref<engine::GameObject> consentDialogue_;
    engine::Ref<ConsentDialogue> _consent;
    bool shown_ = false;
    float timeScaleFound_ = 1.0f;
};
