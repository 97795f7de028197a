#pragma once

namespace engine {
class World;
}

namespace engine::sdk {

class Analytics;
class Attribution;
class Mediation;

/// Where the game finds its vendor SDKs. On the desktop each is a sandbox unless something
/// else was installed (a test's fake, a future real binding):
///   mediation   - the world's MediationSandbox service;
///   analytics   - the world's AnalyticsSandbox (a fresh world's is not initialised yet);
///   attribution - the world's AttributionSandbox.
/// Installed services are owned by the caller, who uninstalls them (nullptr) before they die;
/// while installed, every world uses them.
class SdkServices {
public:
    SdkServices() = delete;

    static Mediation& MediationFor(World& world);
    static Analytics& AnalyticsFor(World& world);
    static Attribution& AttributionFor(World& world);

    static void SetMediation(Mediation* mediation);
    static void SetAnalytics(Analytics* analytics);
    static void SetAttribution(Attribution* attribution);
};

}  // namespace engine::sdk
