/*
 * Creates the ad layer if there is none yet, then the bootstrap object.
 */
#include "assembly/StartupObjects.h"

#include "ads/Adweave.h"
#include "framework/LMF_Initializer.h"
#include "house_ads/TovaniAds.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

void StartupObjects::Create(engine::World& world) {
    // Set before Adweave is created, so the factory is there from its start; one chosen earlier is
    // kept.
    if (!Adweave::CrossPromoFactory) Adweave::CrossPromoFactory = TovaniInteractive::TovaniAds::TovaniAds::AddTo;
    if (!Adweave::Instance()) world.CreateObject("Adweave").AddComponent<Adweave>();
    engine::GameObject& bootstrap = world.CreateObject("LMF_Initializer");
    bootstrap.DontDestroyOnLoad();
    bootstrap.AddComponent<LMF_Initializer>();
}
