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

}  // namespace

Mediation& SdkServices::MediationFor(World& world) {
    if (Mediation* m = State().mediation) return *m;
    return world.Service<MediationSandbox>();
}

Analytics& SdkServices::analytics() {
    static AnalyticsSandbox sandbox;
    if (Analytics* a = State().analytics) return *a;
    return sandbox;
}

Attribution& SdkServices::attribution() {
    static AttributionSandbox sandbox;
    if (Attribution* a = State().attribution) return *a;
    return sandbox;
}

void SdkServices::SetMediation(Mediation* mediation) { State().mediation = mediation; }
void SdkServices::SetAnalytics(Analytics* analytics) { State().analytics = analytics; }
void SdkServices::SetAttribution(Attribution* attribution) { State().attribution = attribution; }

}  // namespace engine::sdk
