#pragma once

#include <optional>
#include <string>

#include "platform/json/JsonFields.h"

namespace engine::sdk {

/// How the desktop mediation sandbox answers, per ad format. Read from the resource
/// "sandbox/mediation" (resources/sandbox/mediation.json), then the command line's overrides.
///
///   { "banner":       { "fill": 1, "latencySeconds": 0.5, "error": "..." },
///     "interstitial": { "fill": 1, "latencySeconds": 1.0, "error": "..." },
///     "rewardedVideo":{ "fill": 1, "latencySeconds": 1.0, "error": "...",
///                       "durationSeconds": 5, "retrySeconds": 5 },
///     "initFails": false, "autoCloseSeconds": -1 }
struct MediationSandboxConfig {
    struct Format {
        /// Share of load requests that fill. Requests fill in a fixed pattern, not at random,
        /// so runs replay: with 0.5 every second request fills, starting with the second.
        /// [Limit: 0..1]
        float fill = 1.0f;
        /// Real seconds from a load request to its outcome. [Limit: 0..600]
        float latencySeconds = 0.5f;
        /// The error text a request that does not fill reports.
        std::string error = "code 509: No ads to show";
    };

    Format banner{1.0f, 0.5f, "code 606: No banner fill"};
    Format interstitial{1.0f, 1.0f, "code 509: No interstitial to show"};
    Format rewardedVideo{1.0f, 1.0f, "code 509: No rewarded video to show"};
    /// Real seconds a rewarded video plays before it rewards. [Limit: 0..600]
    float rewardedDurationSeconds = 5.0f;
    /// Real seconds after a rewarded video failed to load before the SDK tries again. [Limit: 0..600]
    float rewardedRetrySeconds = 5.0f;
    /// Init reports no success: every load fails with "SDK not initialised".
    bool initFails = false;
    /// When >= 0, a shown interstitial closes itself and a rewarded video is watched to the end
    /// and closed this many real seconds after it ends, with nobody clicking: for headless runs
    /// of the whole game. Negative: the player closes them. [Limit: -1..600]
    float autoCloseSeconds = -1.0f;

    /// The defaults with the members of `j` applied ("members present replace, members absent
    /// keep"); out-of-range or mistyped members are skipped with a logged warning.
    static MediationSandboxConfig FromJson(const Json& j);
    /// From the resource "sandbox/mediation", or the defaults when it is missing.
    static MediationSandboxConfig Load();

    /// Applies one fill share and one latency to all three formats (the command line's
    /// --ad-fill and --ad-latency); none keeps each format's own.
    void Override(std::optional<float> fill, std::optional<float> latencySeconds);
};

}  // namespace engine::sdk
