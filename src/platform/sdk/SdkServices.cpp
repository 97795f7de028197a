#include "platform/sdk/SdkServices.h"

#include "platform/core/World.h"
#include "platform/sdk/AnalyticsSandbox.h"
#include "platform/sdk/AttributionSandbox.h"
#include "platform/sdk/MediationSandbox.h"

namespace engine::sdk {
namespace {

struct Installed {
    Mediation* mediation = nullptr;
    Analytics* analytics = nullptr;
    Attribution* attribution = nullptr;
};

Installed& State() {
    static Installed installed;
    return installed;
}

/// The sandboxes as services, so each world starts with its own (uninitialised, numbering its
/// lines from 1) instead of inheriting what an earlier world did to a shared one.
struct WorldAnalytics : WorldService {
    explicit WorldAnalytics(World&) {}
    AnalyticsSandbox sandbox;
};

struct WorldAttribution : WorldService {
    explicit WorldAttribution(World&) {}
    AttributionSandbox sandbox;
};

}  // namespace

Mediation& SdkServices::MediationFor(World& world) {
    if (Mediation* m = State().mediation) return *m;
    return world.Service<MediationSandbox>();
}

Analytics& SdkServices::AnalyticsFor(World& world) {
    if (Analytics* a = State().analytics) return *a;
    return world.Service<WorldAnalytics>().sandbox;
}

Attribution& SdkServices::AttributionFor(World& world) {
    if (Attribution* a = State().attribution) return *a;
    return world.Service<WorldAttribution>().sandbox;
}

void SdkServices::SetMediation(Mediation* mediation) { State().mediation = mediation; }
void SdkServices::SetAnalytics(Analytics* analytics) { State().analytics = analytics; }
void SdkServices::SetAttribution(Attribution* attribution) { State().attribution = attribution; }

}  // namespace engine::sdk
