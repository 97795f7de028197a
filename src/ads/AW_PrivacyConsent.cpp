/*
 * Finds out whether the player is in the EEA, asks for consent where that is needed, and then lets
 * mediation start. InitializePrivacy seeds the stored choice and starts a coroutine that waits for
 * the region answer, sets Region and calls InitializeConsent, which builds the dialogue and ends
 * in ShowConsent or HideConsent. Mediation is started here only from HideConsent, so it waits
 * while the dialogue is up.
 */
#include "ads/AW_PrivacyConsent.h"

#include "ads/Adweave.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/json/JsonFields.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/Resources.h"
#include "platform/web/WaitForRequest.h"
#include "platform/web/WebClient.h"
#include "shared/BackendAddresses.h"
#include "shared/SharedUtils.h"

using namespace TovaniInteractive::Shared;

namespace {

// These numbers are stored in the player's preferences, so changing them would give saved choices
// another meaning.
constexpr int kUndecided = 2;
constexpr int kGiven = 1;
constexpr const char* kRegionError = "Region Status : Validate EEA region status via Google service error: ";

}  // namespace

std::optional<AW_PrivacyConsent::GoogleServiceResponse> AW_PrivacyConsent::GoogleServiceResponse::FromAnswer(
    const std::string& answer) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded
    // value, which the next line tests.
    const engine::Json j = engine::Json::parse(answer, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    GoogleServiceResponse r;
    // An object without the member is refused, not read as false: false would mean outside the
    // EEA.
    if (!engine::Read(j, "is_request_in_eea_or_unknown", r.is_request_in_eea_or_unknown)) return std::nullopt;
    return r;
}

void AW_PrivacyConsent::InitializePrivacy() {
    // Written only when missing, so an earlier choice survives. InitializeConsent reads the key
    // with 0 as fallback, so inside the EEA a missing key would look like a refusal and the player
    // would not be asked.
    if (!engine::PlayerPrefs::HasKey(kConsentKey)) engine::PlayerPrefs::SetInt(kConsentKey, kUndecided);
    StartCoroutine(DetectRegionViaGoogleService());
}

engine::Routine AW_PrivacyConsent::DetectRegionViaGoogleService() {
    auto request = world().Service<engine::WebClient>().Get(BackendAddresses::Current().RegionURL);
    const engine::WaitForRequest answered{request};
    co_await answered;
    if (request->isError()) {
        SharedUtils::ShowMessage_AW(kRegionError + request->error());
        Region = EEARegionStatus::Unknown;
    } else {
        const auto response = GoogleServiceResponse::FromAnswer(request->text());
        if (!response) Region = EEARegionStatus::Unknown;
        else Region = response->IsFromEEA() ? EEARegionStatus::InEEA : EEARegionStatus::NotInEEA;
        SharedUtils::ShowMessage_AW("Region Status : " + std::string(ToString(Region)));
    }
    InitializeConsent();
}

void AW_PrivacyConsent::InitializeConsent() {
    const char* path = SharedUtils::GameOrientation() == Orientation::Portrait ? kPortraitTemplate : kLandscapeTemplate;
    if (const engine::Template* t = engine::Resources::LoadTemplate(path)) {
        engine::GameObject& o = world().Instantiate(*t);
        o.DontDestroyOnLoad();
        o.SetActive(false);
        consentDialogue_ = engine::Ref<engine::GameObject>(&o);
        _consent = engine::Ref<ConsentDialogue>(o.GetComponent<ConsentDialogue>());
        if (auto* view = _consent.get()) view->SetConsentComponent(this);
    } else {
        SharedUtils::ShowWarning_AW(std::string("Consent dialogue template missing: ") + path);
    }
    // Called for its effect on the preference, so it must precede the test below. Outside the EEA
    // it turns 2 into 1 and HideConsent runs; inside, 2 stays and the dialogue is shown.
    isConsentRequired();
    // Without a dialogue to answer, an undecided player is not asked: mediation starts now.
    if (engine::PlayerPrefs::GetInt(kConsentKey, 0) == kUndecided && _consent) ShowConsent();
    else HideConsent();
}

bool AW_PrivacyConsent::isConsentRequired() {
    if (Region == EEARegionStatus::InEEA) return true;
    // A region answer settles only an undecided player; a choice the player made stays.
    if (engine::PlayerPrefs::GetInt(kConsentKey, kUndecided) == kUndecided)
        engine::PlayerPrefs::SetInt(kConsentKey, kGiven);
    return false;
}

void AW_PrivacyConsent::ShowConsent() {
    engine::GameObject* o = consentDialogue_.get();
    if (!o) return;
    o->SetActive(true);
    // Only the first show records the scale. A second call would find 0.001 already set, and
    // HideConsent would then restore 0.001 in place of, say, 1.
    if (!shown_) timeScaleFound_ = world().time().timeScale;
    shown_ = true;
    world().time().timeScale = kDialogueTimeScale;
}

void AW_PrivacyConsent::HideConsent() {
    if (engine::GameObject* o = consentDialogue_.get()) o->SetActive(false);
    if (shown_) {
        world().time().timeScale = timeScaleFound_;
        shown_ = false;
    }
    // Runs even when no dialogue was shown. The IsInitialized test keeps a later hide from
    // starting mediation again.
    if (Adweave* ads = Adweave::Instance(); ads && !ads->IsInitialized) ads->StartMediation();
}
