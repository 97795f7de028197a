#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

class AW_PrivacyConsent;

/// The view of the consent dialogue, on the root of its template. In Awake it finds its
/// widgets among the template's objects by name ("PrivacyToggle", "PrivacyText",
/// "PrivacyButton", "ConsentToggle", "ConsentText", "AcceptButton", "CloseButton") and wires
/// them: either toggle -> CheckConsentStatus, Accept -> AcceptConsentStatus, Close ->
/// CloseConsentDialogue, the privacy link -> OpenPrivacyURL. The template sets the initial
/// state: privacy box clear, Accept not interactable, Close interactable.
class ConsentDialogue : public engine::Component {
public:
    engine::Ref<engine::Toggle> PrivacyToggle;
    engine::Ref<engine::Text> PrivacyText;
    engine::Ref<engine::Button> PrivacyButton;
    engine::Ref<engine::Toggle> ConsentToggle;
    engine::Ref<engine::Text> ConsentText;
    engine::Ref<engine::Button> AcceptButton;
    engine::Ref<engine::Button> CloseButton;

    /// Owner, consent box ticked, and the two labels with the brand of AWSettings.
    void SetConsentComponent(AW_PrivacyConsent* privacy);
    /// Accept follows the privacy box; Close follows it too, inside the EEA only.
    void CheckConsentStatus();
    /// "ConsentGiven" = 1 with the consent box ticked, else 0; then the owner hides the dialogue.
    void AcceptConsentStatus();
    /// Hides the dialogue; the stored choice stays as it was.
    void CloseConsentDialogue();
    /// Opens the brand's privacy page through engine::Links.
    void OpenPrivacyURL();

    static std::string PrivacyLabel(const std::string& brand);
    static std::string ConsentLabel(const std::string& brand);

protected:
    void Awake() override;
    /// Each showing starts from the player's stored choice: the consent box is clear for a
    /// player who refused, ticked otherwise (undecided or given).
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Ref<AW_PrivacyConsent> _Privacy;
};
