// render_check: draws a small fixed scene (boxes, a cylinder, a sphere, a running capsule, and
// one widget of each kind) through the windowed renderer and writes a screenshot, so the
// renderer can be checked by eye, under Xvfb, or with SDL_VIDEODRIVER=offscreen and no display.

#include <SDL.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "platform/animation/Animator.h"
#include "platform/app/Application.h"
#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/render/DesktopNative.h"
#include "platform/render/RunWindowed.h"
#include "platform/render_model/Renderer.h"
#include "platform/resources/ComponentTypes.h"
#include "platform/resources/Resources.h"
#include "platform/sdk/MediationSandbox.h"
#include "platform/sdk/native/NativeServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace {

using engine::Vector2;

/// Presses and releases the left mouse button at a window point (top-left origin) through
/// SDL's event queue, as a user would, so the check covers the window's input mapping too.
struct SyntheticClick : engine::Component {
    int x = 0, y = 0;
    void Update() override {
        // Press on frame 5, release on frame 8. The gap lets the interface see the button held
        // down for a few frames before it is let go.
        const long frame = world().time().frameCount;
        if (frame != 5 && frame != 8) return;
        SDL_Event e{};
        e.type = frame == 5 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = frame == 5 ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        // SDL copies the event into its queue, so a local one will do.
        SDL_PushEvent(&e);
    }
};

using engine::Vector3;

// Makes a named object with one renderer and returns the renderer, so a caller can go on to turn
// the object or shift its shape, as the blue box and the runner do.
engine::Renderer& Shape(engine::World& world, const char* name, engine::Renderer::Shape shape, Vector3 at, Vector3 size,
                        engine::Material colour) {
    auto& o = world.CreateObject(name);
    o.SetPosition(at);
    auto& r = o.AddComponent<engine::Renderer>();
    r.shape = shape;
    r.size = size;
    r.material = colour;
    return r;
}

// Pins a widget to a single point of its parent by giving both anchors the same value; `offset`
// then leads from that point to the widget's centre, y up. The title, with anchor {0.5, 1} and
// offset {0, -40}, is centred 40 points below the middle of the top edge.
template <class W>
W& Widget(engine::World& world, const char* name, Vector2 anchor, Vector2 offset, Vector2 size,
          engine::GameObject* parent = nullptr) {
    auto& w = world.CreateObject(name, parent).AddComponent<W>();
    w.anchorMin = w.anchorMax = anchor;
    w.offset = offset;
    w.size = size;
    return w;
}

void BuildScene(engine::World& world, bool click) {
    using S = engine::Renderer::Shape;
    // The camera stands 7 up and 9 back and looks down by 35 degrees, so its line of sight meets
    // the floor about 7 / tan 35 = 10 units ahead, near z = 1, amid the shapes.
    auto& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.SetPosition({0, 7, -9});
    cam.SetRotation(engine::Quaternion::Euler(35, 0, 0));
    cam.AddComponent<engine::Camera>().fieldOfView = 55;

    // The floor is 0.2 thick and centred at -0.1, which puts its top at y = 0. A shape whose
    // centre is at half its height therefore stands on it: the red box at 0.5, the blue one at
    // 0.75.
    Shape(world, "Floor", S::Box, {0, -0.1f, 0}, {12, 0.2f, 12}, {"floor", 0.55f, 0.55f, 0.5f, 1});
    Shape(world, "Red box", S::Box, {-3, 0.5f, 1}, {1, 1, 1}, {"red", 0.8f, 0.1f, 0.1f, 1});
    Shape(world, "Blue box", S::Box, {3, 0.75f, 2}, {1.5f, 1.5f, 1.5f}, {"blue", 0.1f, 0.2f, 0.8f, 1})
        .gameObject()
        .SetRotation(engine::Quaternion::Euler(0, 30, 0));
    Shape(world, "Green cylinder", S::Cylinder, {0, 0.5f, 3}, {1, 1, 1}, {"green", 0.1f, 0.6f, 0.2f, 1});
    Shape(world, "Yellow sphere", S::Sphere, {-1.5f, 0.5f, -1.5f}, {1, 1, 1}, {"yellow", 0.9f, 0.8f, 0.1f, 1});
    // The only shape with an alpha below 1, so it shows whether what lies behind it is blended in.
    Shape(world, "Glass", S::Box, {1.8f, 0.6f, -1.2f}, {1.2f, 1.2f, 0.2f}, {"glass", 0.6f, 0.9f, 1.0f, 0.4f});

    auto& runner = Shape(world, "Runner", S::Capsule, {1, 0, 0}, {0.6f, 1.8f, 0.6f}, {"runner", 0.9f, 0.5f, 0.1f, 1});
    // The runner's position is at its feet, so the capsule is raised by half its 1.8 height.
    runner.center = {0, 0.9f, 0};
    auto& anim = runner.gameObject().AddComponent<engine::Animator>();
    anim.Configure(engine::Json::parse(R"({"states": ["Idle", "Run", "Caught"],
        "transitions": [{"trigger": "Run", "from": "any", "to": "Run"}]})"));
    // Enters the state by name, without the trigger; the states have to be configured first.
    anim.Play("Run");

    auto& title = Widget<engine::Text>(world, "Title", {0.5f, 1}, {0, -40}, {900, 60});
    title.SetText("Render check: <color=#ffcc00ff>Tilechase</color> engine");
    title.fontSize = 40;
    title.color = {1, 1, 1, 1};
    title.alignment = engine::TextAnchor::MiddleCenter;

    auto& play = Widget<engine::Button>(world, "Play", {0.5f, 0}, {0, 80}, {240, 70});
    play.color = {0.2f, 0.7f, 0.3f, 1};
    auto& label = Widget<engine::Text>(world, "Label", {0, 0}, {0, 0}, {0, 0}, &play.gameObject());
    // Moving the upper anchor to the far corner stretches the label over the whole button. Its
    // offset and size stay zero, so it covers exactly the button's area.
    label.anchorMax = {1, 1};
    label.SetText("PLAY");
    label.fontSize = 34;
    label.color = {1, 1, 1, 1};
    label.alignment = engine::TextAnchor::MiddleCenter;
    // The captured references are to widgets that live in the world, not to locals of this
    // function, so they still hold when the click comes frames later.
    play.AddListener(&play, [&title, &label] {
        title.SetText("PLAY was clicked");
        label.SetText("CLICKED");
    });

    // The slider's left edge is at 190 - 300 / 2 = 40, in line with the toggle's below it at 60 -
    // 40 / 2 = 40.
    auto& slider = Widget<engine::Slider>(world, "Volume", {0, 1}, {190, -130}, {300, 30});
    slider.SetValue(0.65f);
    slider.color = {0.3f, 0.6f, 1, 1};
    Widget<engine::Toggle>(world, "Consent", {0, 1}, {60, -190}, {40, 40});

    auto& bar = Widget<engine::Image>(world, "Loading", {1, 0}, {-190, 60}, {300, 24});
    bar.color = {0.95f, 0.4f, 0.2f, 1};
    bar.type = engine::Image::Type::Filled;
    // Fills 0.4 of 300, so 120 points of the bar are drawn.
    bar.SetFillAmount(0.4f);
    auto& ring = Widget<engine::Image>(world, "Countdown", {1, 1}, {-80, -140}, {90, 90});
    ring.color = {1, 1, 1, 0.85f};
    ring.type = engine::Image::Type::Filled;
    ring.fillMethod = engine::Image::FillMethod::Radial360;
    // 0.7 of a full turn is 252 degrees, which leaves a visible gap.
    ring.SetFillAmount(0.7f);

    // A marker where the camera maths puts the sphere's centre: it must sit on the sphere.
    const Vector3 onScreen = cam.GetComponent<engine::Camera>()->WorldToScreenPoint({-1.5f, 0.5f, -1.5f});
    // Anchored to the bottom-left corner, so the offset is the projected point itself. It is
    // worked out once, here, and would not follow a camera that moved later.
    auto& marker = Widget<engine::Image>(world, "Marker", {0, 0}, {onScreen.x, onScreen.y}, {10, 10});
    marker.color = {1, 0, 1, 1};

    if (click) {
        // The Play button's centre, 80 points above the bottom of a 1280 x 720 window.
        auto& clicker = world.CreateObject("Clicker").AddComponent<SyntheticClick>();
        clicker.x = 640;
        // Mouse events count y from the top while the widgets count from the bottom, hence the
        // subtraction: y = 640.
        clicker.y = 720 - 80;
    }
}

/// Opens one of the native services' dialogs over the scene on the first frame, once the
/// window (and so the clipboard) exists, as the game would.
struct NativeOpener : engine::Component {
    // One of the names --native accepts; it has to be set before Start runs, as main does right
    // after adding the component.
    std::string which;
    void Start() override;
};

void NativeOpener::Start() {
    // The desktop services have to be in place before a dialog is asked for below.
    engine::render::InstallDesktopNativeServices(world());
    auto& native = world().Service<engine::native::NativeServices>();
    if (which == "alert")
        native.ui().ShowAlert("Confirm your purchase", "Do you want to buy Shield for 150 Coins?",
                              {"Purchase", "Cancel"});
    if (which == "purchase") native.billing().BuyProduct("tilechase.removeads");
    if (which == "review") native.ui().ShowReviewPrompt();
    if (which == "share")
        native.ui().ShowShareSheet("Tilechase - Google Store\nRun, hide, escape!", "https://example.com/tilechase");
}

/// Shows the mediation sandbox's test ads over the scene: "banner" (a smart banner at the top),
/// "interstitial" (the banner and the interstitial card over it) or "rewarded" (the video with
/// its countdown).
void ShowTestAds(engine::World& world, const std::string& which) {
    auto& ads = world.Service<engine::sdk::MediationSandbox>();
    engine::sdk::MediationSandboxConfig config;
    config.Override(1.0f, 0.0f);
    config.rewardedDurationSeconds = 5;
    ads.Configure(config);
    ads.Init("render-check");
    if (which == "rewarded") {
        // The video is started from the availability signal rather than at once, as it may not be
        // loaded yet. The check on a running video keeps a repeated signal from starting a second
        // one.
        ads.OnRewardedVideoAvailabilityChanged.AddListener(&ads, [&ads](bool available) {
            if (available && !ads.rewardedVideoShowing()) ads.ShowRewardedVideo("RenderCheck");
        });
        // The rewarded case ends here, so no banner is loaded beside the video.
        return;
    }
    ads.LoadBanner(engine::sdk::BannerSize::Smart, engine::sdk::BannerPosition::Top);
    if (which != "interstitial") return;
    // Listens before loading, so the ready signal cannot be missed even if it comes during the
    // load call.
    ads.OnInterstitialReady.AddListener(&ads, [&ads] { ads.ShowInterstitial(); });
    ads.LoadInterstitial();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draws a fixed scene through the windowed renderer and writes a screenshot."};
    engine::render::WindowOptions options;
    options.title = "Tilechase render check";
    options.maxFrames = 30;
    options.screenshotAfterFrames = 30;
    options.screenshotPath = "render_check.png";
    // The option is read into a string that starts out as the default path and is copied back
    // after parsing, so leaving out --screenshot keeps the default.
    std::string shot = options.screenshotPath.string();
    bool click = false;
    app.add_flag("--click", click, "press and release the mouse on the Play button (1280 x 720 window)");
    app.add_option("--frames", options.maxFrames, "frames to run before closing (0 = until closed)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot-frame", options.screenshotAfterFrames, "frame to capture (0 = none)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", shot, "PNG file to write");
    app.add_option("--width", options.width, "window width in points")->check(CLI::PositiveNumber);
    app.add_option("--height", options.height, "window height in points")->check(CLI::PositiveNumber);
    std::string native;
    app.add_option("--native", native, "open a native dialog over the scene (its files go to a temporary folder)")
        ->check(CLI::IsMember({"alert", "purchase", "review", "share"}));
    std::string ads;
    app.add_option("--ads", ads, "also show the mediation sandbox's test ads: banner, interstitial or rewarded")
        ->check(CLI::IsMember({"banner", "interstitial", "rewarded"}));
    CLI11_PARSE(app, argc, argv);
    options.screenshotPath = shot;

    // Comes before BuildScene, which creates the first components.
    engine::RegisterPlatformComponents();
    engine::World world;
    BuildScene(world, click);
    if (!native.empty()) {
        engine::Resources::SetRoot(engine::Resources::DefaultRoot(argv[0]));
        // The data path is set before the window runs, because NativeOpener installs the services
        // only in its Start.
        engine::Application::SetPersistentDataPath(std::filesystem::temp_directory_path() / "tilechase-render-check");
        world.CreateObject("NativeOpener").AddComponent<NativeOpener>().which = native;
    }
    if (!ads.empty()) ShowTestAds(world, ads);
    std::error_code ec;
    std::filesystem::remove(options.screenshotPath, ec);  // so an old picture is never reported
    const int status = engine::render::RunWindowed(world, options);
    // The path is printed only when a picture was really written; with --screenshot-frame 0 there
    // is none, and a good run then prints nothing and still returns 0.
    if (status == 0 && std::filesystem::exists(options.screenshotPath, ec))
        std::cout << options.screenshotPath.string() << "\n";
    return status;
}
