#pragma once

#include <string>
#include <vector>

#include "ads/AWSettings.h"
#include "ads/Adweave.h"
#include "framework/LMFSettings.h"
#include "framework/SaveData.h"
#include "framework/SaveFolder.h"
#include "platform/sdk/AnalyticsSandbox.h"
#include "platform/sdk/AttributionSandbox.h"
#include "platform/sdk/MediationSandbox.h"
#include "support/HeadlessWorld.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

namespace testsupport {

/// A headless world with the ad layer's surroundings: a fresh data folder (save record,
/// preferences, analytics files), logs on and captured, ad settings with known keys, project
/// settings with ads and house ads on, fresh analytics and attribution sandboxes, and the
/// mediation sandbox answering at once with full fill. The consent step's region check goes to
/// a loopback server that places the player outside the EEA.
class AdsFixture : public HeadlessWorld {
protected:
    static constexpr const char* kGoogleKey = "google-key-1c4e9a7bd";
    static constexpr const char* kAppleKey = "apple-key-1c4ea2c5d";
    static constexpr const char* kAttributionKey = "QW7RZ2LM9KD4HT8VBN3XPC6FJY5GSE1A";

    void SetUp() override;
    void TearDown() override;

    engine::sdk::MediationSandbox& sandbox() { return world().Service<engine::sdk::MediationSandbox>(); }
    /// The wrapper on a root object "Adweave", not started.
    Adweave& MakeWrapper();
    /// A wrapper that has started mediation, with every preload delivered.
    Adweave& StartedWrapper();
    /// Initialize, then frames until the consent step (the region endpoint answers "outside the
    /// EEA") has started mediation.
    void Start(Adweave& wrapper);
    /// The "Lumenframe: " and "Coinweave: " lines logged so far, in order.
    std::vector<std::string> AdLines() const;
    void ClearLog() { log.lines.clear(); }
    /// Sandbox configuration: every format with this fill and latency (seconds).
    void Answer(float fill, float latencySeconds = 0);

    SaveFolder folder;
    LogCapture log;
    /// The region endpoint of the consent step.
    LoopbackServer region;
    engine::sdk::AnalyticsSandbox analytics;
    engine::sdk::AttributionSandbox attribution;
    SaveData* save = nullptr;

private:
    bool logs_ = false;
};

}  // namespace testsupport
