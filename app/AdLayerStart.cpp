/*
 * Passes the test-ad command-line options to the mediation sandbox and creates the ad object when
 * there is none yet. AddAdOptions has the parser write into one function-local static, and
 * StartAdLayer reads that same object, so parsing has to be finished before the layer starts. A
 * value not given leaves the loaded configuration to decide.
 */
#include "AdLayerStart.h"

#include <CLI/CLI.hpp>

#include <optional>

#include "ads/Adweave.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/MediationSandbox.h"

namespace {

// An empty optional means the option was not given, which keeps an explicit 0 distinct from no
// answer.
struct AdOptions {
    std::optional<float> fill;
    std::optional<float> latency;
    std::optional<float> autoClose;
};

AdOptions& Options() {
    static AdOptions options;
    return options;
}

/// Seconds a headless run leaves a test ad up before closing it.
constexpr float kHeadlessAutoCloseSeconds = 1.0f;

}  // namespace

void AddAdOptions(CLI::App& app) {
    AdOptions& o = Options();
    app.add_option("--ad-fill", o.fill,
                   "Share of test-ad requests that fill, 0 to 1 (default: resources/sandbox/mediation.json)")
        ->type_name("F")
        ->check(CLI::Range(0.0f, 1.0f));
    app.add_option("--ad-latency", o.latency,
                   "Seconds a test ad takes to load (default: resources/sandbox/mediation.json)")
        ->type_name("S")
        ->check(CLI::Range(0.0f, 600.0f));
    app.add_option("--ad-auto-close", o.autoClose,
                   "Seconds after which a test ad closes itself, -1 never (default: 1 headless, never in the window)")
        ->type_name("S")
        ->check(CLI::Range(-1.0f, 600.0f));
}

void StartAdLayer(engine::World& world, bool headless) {
    const AdOptions& o = Options();
    engine::sdk::MediationSandboxConfig config = engine::sdk::MediationSandboxConfig::Load();
    config.Override(o.fill, o.latency);
    // A given --ad-auto-close wins, even -1 in a headless run. Without it a headless run replaces
    // only a negative value: a loaded 5 stays 5, a loaded -1 becomes 1.
    if (o.autoClose) config.autoCloseSeconds = *o.autoClose;
    else if (headless && config.autoCloseSeconds < 0) config.autoCloseSeconds = kHeadlessAutoCloseSeconds;
    world.Service<engine::sdk::MediationSandbox>().Configure(config);

    // The project bootstrap (StartupObjects) starts it once its project request has ended.
    if (!Adweave::Instance()) world.CreateObject("Adweave").AddComponent<Adweave>();
}
