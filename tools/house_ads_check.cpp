// house_ads_check: syncs the house ads from a backend, shows the chosen views in the window on a
// plain background and writes a screenshot, so the views can be checked by eye under Xvfb:
//
//   build/local_backend --port 8080 &
//   xvfb-run -s "-screen 0 1280x720x24" build/house_ads_check --show icon,banner,native,video --screenshot /tmp/h.png
//
// --show takes any of icon, banner, interstitial, native, video (comma-separated).

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "assembly/GameComponents.h"
#include "house_ads/TovaniAds.h"
#include "platform/app/Application.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/files/TempDataFolder.h"
#include "platform/render/RunWindowed.h"
#include "platform/resources/Resources.h"
#include "shared/BackendAddresses.h"
#include "shared/SharedUtils.h"

namespace {

using TovaniInteractive::TovaniAds::TovaniAds;

/// Shows the chosen views the frame the catalogue is complete.
class ShowWhenSynced : public engine::Component {
public:
    // Set by main before the window runs; while it is null, Update does nothing.
    TovaniAds* client = nullptr;
    std::vector<std::string> formats;

protected:
    void Update() override {
        // Asks again every frame until the sync is complete. `done_` is set before the views are
        // shown, so the list is gone through once and not on each later frame.
        if (done_ || !client || !client->FetchCompleted()) return;
        done_ = true;
        for (const auto& f : formats) {
            bool shown = false;
            if (f == "icon") shown = client->ShowIcon();
            else if (f == "banner") shown = client->ShowBanner();
            else if (f == "interstitial") shown = client->ShowInterstitial();
            else if (f == "native") shown = client->ShowNativeAdWithPosition(640, 420);
            else if (f == "video") shown = client->ShowVideo();
            // A view that cannot be shown is only reported here; it does not change the exit
            // status, so the output has to be read as well.
            std::cout << f << (shown ? " shown" : " NOT shown") << "\n";
        }
    }

private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Syncs the house ads from a backend, shows views in the window and writes a screenshot"};
    std::string backend = "http://127.0.0.1:8080";
    std::vector<std::string> formats = {"icon", "banner", "native", "video"};
    std::filesystem::path shot = "house_ads_check.png";
    int frames = 180;
    app.add_option("--backend", backend, "Base address of the backend (the local backend)");
    app.add_option("--show", formats, "Views to show")
        ->delimiter(',')
        ->check(CLI::IsMember({"icon", "banner", "interstitial", "native", "video"}));
    app.add_option("--frames", frames, "Frame of the screenshot")->check(CLI::Range(2, 100000));
    app.add_option("--screenshot", shot, "PNG to write");
    CLI11_PARSE(app, argc, argv);

    // Declared before the world, so it is destroyed after it and the data path stays valid while
    // components are being torn down.
    const engine::TempDataFolder scratch;
    if (!scratch.ok()) return 1;
    engine::Application::SetPersistentDataPath(scratch.path());
    engine::Resources::SetRoot(engine::Resources::DefaultRoot(argv[0]));
    // Settled before the client exists, so that its first request already goes to this address.
    // Status 2 tells a refused address from the 1 of a missing scratch folder.
    if (!TovaniInteractive::Shared::BackendAddresses::OverrideBase(backend)) {
        std::cerr << "house_ads_check: refused backend address " << backend << "\n";
        return 2;
    }
    TovaniInteractive::Shared::SharedUtils::ProjectID = 1042;
    TovaniInteractive::Shared::SharedUtils::Signature = "house-ads-check";
    // A fixed seed, so choices drawn from engine::Random start from the same state in every run.
    engine::Random::InitState(7);
    RegisterGameComponents();
    engine::World world;
    world.MakeActive();
    world.time().targetFrameRate = 60;
    engine::GameObject& o = world.CreateObject("TovaniAds");
    auto& client = o.AddComponent<TovaniAds>();
    auto& shower = o.AddComponent<ShowWhenSynced>();
    // The wiring is finished before RunWindowed starts the frames, so the first Update already
    // sees the client and the chosen views.
    shower.client = &client;
    shower.formats = formats;
    client.TovaniAdsInit();

    engine::render::WindowOptions options;
    // The run ends on the frame of the picture. The sync has to finish before it: 180 frames at 60
    // per second leave about three seconds, so a slow backend needs a larger --frames.
    options.screenshotAfterFrames = frames;
    options.maxFrames = frames;
    options.screenshotPath = shot;
    options.targetFrameRate = 60;
    const int status = engine::render::RunWindowed(world, options);
    if (status == 0) std::cout << "wrote " << shot.string() << "\n";
    return status;
}
