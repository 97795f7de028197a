/*
 * Connects the widgets of the consent dialogue to the stored choice and to the component that owns
 * the dialogue. Awake finds the widgets and adds the listeners, and SetConsentComponent supplies
 * the owner and the labels. Toggle changes then decide which buttons can be pressed, and Accept or
 * Close hands control back through the owner's HideConsent. A widget missing from the template
 * leaves an empty reference, which is tested before each use.
 */
#include "ads/ConsentDialogue.h"

#include "ads/AWSettings.h"
#include "ads/AW_PrivacyConsent.h"
#include "ads/PrivacyPages.h"
#include "platform/core/GameObject.h"
#include "platform/links/Links.h"
#include "platform/prefs/PlayerPrefs.h"
#include "shared/SharedUtils.h"

using namespace TovaniInteractive::Shared;

namespace {

// Depth first, starting with the root itself. When two objects share a name, the first one met in
// child order wins, so widget names should be unique within the template.
engine::GameObject* FindInTree(engine::GameObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (std::size_t i = 0; i < root.childCount(); ++i)
        if (engine::GameObject* found = FindInTree(*root.GetChild(i), name)) return found;
    return nullptr;
}

template <class T>
engine::Ref<T> Widget(engine::GameObject& root, const char* name) {
    // An object that is missing and an object without the wanted component are treated alike: a
    // warning and an empty reference.
    engine::GameObject* o = FindInTree(root, name);
    T* widget = o ? o->GetComponent<T>() : nullptr;
    if (!widget) SharedUtils::ShowWarning_AW(std::string("Consent dialogue has no ") + name);
    return engine::Ref<T>(widget);
}

}  // namespace

std::string ConsentDialogue::PrivacyLabel(const std::string& brand) {
    // The colour tag wraps the brand and its possessive only. For a brand "Foo" the coloured part
    // reads "Foo's".
    return "I accept <color=#000080ff>" + brand + "'s</color> Privacy Policy.";
}

std::string ConsentDialogue::ConsentLabel(const std::string& brand) {
    return "I consent to " + brand +
           "'s use of my data to optimize the services offered to me and to show me relevant ads.";
}

void ConsentDialogue::Awake() {
    engine::GameObject& root = gameObject();
    PrivacyToggle = Widget<engine::Toggle>(root, "PrivacyToggle");
    PrivacyText = Widget<engine::Text>(root, "PrivacyText");
    PrivacyButton = Widget<engine::Button>(root, "PrivacyButton");
    ConsentToggle = Widget<engine::Toggle>(root, "ConsentToggle");
    ConsentText = Widget<engine::Text>(root, "ConsentText");
    AcceptButton = Widget<engine::Button>(root, "AcceptButton");
    CloseButton = Widget<engine::Button>(root, "CloseButton");
    if (auto* t = PrivacyToggle.get()) t->AddListener(this, [this](bool) { CheckConsentStatus(); });
    if (auto* t = ConsentToggle.get()) t->AddListener(this, [this](bool) { CheckConsentStatus(); });
    if (auto* b = AcceptButton.get()) b->AddListener(this, [this] { AcceptConsentStatus(); });
    if (auto* b = CloseButton.get()) b->AddListener(this, [this] { CloseConsentDialogue(); });
    if (auto* b = PrivacyButton.get()) b->AddListener(this, [this] { OpenPrivacyURL(); });
}

void ConsentDialogue::OnEnable() {
    // Reopened from the menu's PRIVACY after a refusal, a ticked box would turn a quick Accept
    // into consent the player never gave.
    const bool refused = engine::PlayerPrefs::GetInt(AW_PrivacyConsent::kConsentKey, 2) == 0;
    // The default 2 stands for no stored choice, so only a stored 0 clears the box. Setting it
    // without notifying keeps CheckConsentStatus from running before the player has touched
    // anything.
    if (auto* t = ConsentToggle.get()) t->SetIsOnWithoutNotify(!refused);
}

void ConsentDialogue::OnDestroy() {
    // The listeners capture this, so they are removed in case a widget outlives the component.
    if (auto* t = PrivacyToggle.get()) t->RemoveListener(this);
    if (auto* t = ConsentToggle.get()) t->RemoveListener(this);
    if (auto* b = AcceptButton.get()) b->RemoveListener(this);
    if (auto* b = CloseButton.get()) b->RemoveListener(this);
    if (auto* b = PrivacyButton.get()) b->RemoveListener(this);
}

void ConsentDialogue::SetConsentComponent(AW_PrivacyConsent* privacy) {
    _Privacy = engine::Ref<AW_PrivacyConsent>(privacy);
    // Without notifying: the dialogue's state is settled by CheckConsentStatus on the player's changes.
    if (auto* t = ConsentToggle.get()) t->SetIsOnWithoutNotify(true);
    const std::string brand(ToString(AWSettings::GetBrand()));
    if (auto* t = PrivacyText.get()) t->SetText(PrivacyLabel(brand));
    if (auto* t = ConsentText.get()) t->SetText(ConsentLabel(brand));
}

void ConsentDialogue::CheckConsentStatus() {
    // A missing privacy toggle counts as not accepted, which keeps Accept disabled.
    const bool accepted = PrivacyToggle && PrivacyToggle->isOn();
    const bool inEEA = _Privacy && _Privacy->Region == EEARegionStatus::InEEA;
    if (auto* b = AcceptButton.get()) b->interactable = accepted;
    // Inside the EEA an unticked privacy box disables Accept and Close together. Elsewhere Close
    // is left untouched, so the dialogue can be dismissed without accepting.
    if (inEEA)
        if (auto* b = CloseButton.get()) b->interactable = accepted;
}

void ConsentDialogue::AcceptConsentStatus() {
    const bool consent = ConsentToggle && ConsentToggle->isOn();
    // Must be written before HideConsent, because the first closing starts mediation and that
    // reads this preference. A missing consent toggle stores 0.
    engine::PlayerPrefs::SetInt(AW_PrivacyConsent::kConsentKey, consent ? 1 : 0);
    if (auto* p = _Privacy.get()) p->HideConsent();
}

void ConsentDialogue::CloseConsentDialogue() {
    if (auto* p = _Privacy.get()) p->HideConsent();
}

void ConsentDialogue::OpenPrivacyURL() {
    // Opens nothing when the current pages have no entry for the brand.
    if (const auto page = PrivacyPages::Current().PageOf(AWSettings::GetBrand())) engine::Links::OpenURL(*page);
}
