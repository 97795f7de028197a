/*
 * Builds and dismantles the surroundings the ad tests run in. SetUp installs shared static state
 * (settings, SDK services, region address, save record) and TearDown puts it back, so new shared
 * state needs a line in both. StartedWrapper chains MakeWrapper and Start, letting a test choose
 * how far the wrapper has come.
 */
#include "ads/AdsFixture.h"

#include "platform/core/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/sdk/SdkServices.h"
#include "shared/BackendAddresses.h"
#include "shared/SharedUtils.h"
#include "support/NetworkFrames.h"

namespace testsupport {

using TovaniInteractive::Shared::SharedUtils;

void AdsFixture::SetUp() {
    HeadlessWorld::SetUp();
    log.lines.clear();
    logs_ = SharedUtils::EnableLogs;
    SharedUtils::EnableLogs = true;
    engine::PlayerPrefs::Reload();
    save = &SaveData::CreateInstance();

    AWSettings ad;
    ad.MEDKEY_Google = kGoogleKey;
    ad.MEDKEY_Apple = kAppleKey;
    ad.AttributionApiKey = kAttributionKey;
    AWSettings::SetInstance(ad);
    LMFSettings project;
    project.EnableAdvertisements = true;
    project.EnableCrossPromo = true;
    LMFSettings::SetInstance(project);

    region.Set("/getconfig/pubvendors", {200, R"({"is_request_in_eea_or_unknown": false})", "application/json"});
    TovaniInteractive::Shared::BackendAddresses::Reset();
    TovaniInteractive::Shared::BackendAddresses::OverrideRegion(region.base() + "/getconfig/pubvendors");
    engine::sdk::SdkServices::SetAnalytics(&analytics);
    engine::sdk::SdkServices::SetAttribution(&attribution);
    Answer(1, 0);
}

void AdsFixture::TearDown() {
    // The world ends first, while the analytics and attribution services are still registered.
    HeadlessWorld::TearDown();
    engine::sdk::SdkServices::SetAnalytics(nullptr);
    engine::sdk::SdkServices::SetAttribution(nullptr);
    // These events are static, so a handler that captured a test's locals would otherwise outlive
    // them.
    Adweave::OnBannerAdLoaded.Clear();
    Adweave::OnRewardedVideoCompleted.Clear();
    Adweave::CrossPromoFactory = nullptr;
    AWSettings::ResetInstance();
    LMFSettings::ResetInstance();
    SaveData::ClearInstance();
    SharedUtils::EnableLogs = logs_;
    TovaniInteractive::Shared::BackendAddresses::Reset();
}

void AdsFixture::Answer(float fill, float latencySeconds) {
    engine::sdk::MediationSandboxConfig c;
    c.Override(fill, latencySeconds);
    // The rewarded video test relies on this length: no reward after 4.9 seconds, one after 5.1.
    c.rewardedDurationSeconds = 5;
    c.rewardedRetrySeconds = 5;
    sandbox().Configure(c);
}

Adweave& AdsFixture::MakeWrapper() { return world().CreateObject("Adweave").AddComponent<Adweave>(); }

Adweave& AdsFixture::StartedWrapper() {
    Adweave& wrapper = MakeWrapper();
    Start(wrapper);
    Frames(2);
    return wrapper;
}

void AdsFixture::Start(Adweave& wrapper) {
    wrapper.Initialize();
    // ASSERT_TRUE needs a function returning void, so this check cannot move into StartedWrapper,
    // which returns a reference.
    ASSERT_TRUE(FramesUntil(world(), [&wrapper] { return wrapper.IsInitialized; }));
}

std::vector<std::string> AdsFixture::AdLines() const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start of the text, so this is a
    // prefix test.
    for (const auto& l : log.lines)
        if (l.text.rfind("Lumenframe: ", 0) == 0 || l.text.rfind("Coinweave: ", 0) == 0) out.push_back(l.text);
    return out;
}

}  // namespace testsupport
