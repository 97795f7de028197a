#include <iostream>
#include <optional>

#include "AdLayerStart.h"
#include "Commands.h"
#include "MatchReplay.h"
#include "MatchShelf.h"
#include "assembly/AttractMode.h"
#include "assembly/GameComponents.h"
#include "assembly/StartupObjects.h"
#include "assembly/autopilot/Autopilot.h"
#include "assembly/simulation/MatchState.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio_sdl/SdlMixerBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/links/Links.h"
#include "platform/render/DesktopNative.h"
#include "platform/render/RunWindowed.h"
#include "platform/render/Window.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/ui/DisplayRequests.h"
#include "platform/ui/UiScriptRunner.h"

std::optional<int> RunWindowedStart(const StartOptions& options) {
    engine::render::WindowOptions window;
    window.width = options.windowWidth;
    window.height = options.windowHeight;
    engine::render::Window screen;
    // Open the window before anything game-wide exists, so a headless start can follow.
    if (!screen.Open(window.title, window.width, window.height)) return std::nullopt;
    OpenPlayerLog();
    RegisterGameComponents();
    engine::Links::SetLaunchEnabled(true);  // store and social buttons open the desktop's browser
    // The window's world sounds through the device; without one it plays silently (logged).
    engine::AudioSystem::SetDeviceOpener(&engine::audio_sdl::SdlMixerBackend::Open);

    // Every match is kept as a replay in the data folder's replays/ (the last few), and in
    // --record's file. The header is taken before the game may write a first save.
    engine::OrderedJson header = GameHeader(options.autopilot, false);
    engine::World world;
    world.MakeActive();
    // The window's measured frame times are kept to a tenth of a millisecond, so they pack small;
    // screenshot runs keep their fixed frame time exactly.
    engine::ReplayRecorder recorder(world, &MatchState::Check, options.screenshot.empty() ? 1e-4f : 0.0f);
    world.time().targetFrameRate = 60;
    engine::render::InstallDesktopNativeServices(world);
    world.Service<engine::DisplayRequests>().screenshotFolder = options.screenshotDir;
    engine::UiScriptRunner* runner = options.uiScript.empty() ? nullptr : AddUiScript(world, options, true);
    GameManager::Instance().InitializeGame();
    StartAdLayer(world, false);
    StartupObjects::Create(world);
    LoadGameStart(world);
    if (options.autopilot) {
        engine::GameObject& bot = world.CreateObject("Autopilot");
        bot.DontDestroyOnLoad();
        bot.AddComponent<Autopilot>().playOn = true;
        bot.AddComponent<AttractMode>();  // and leaves the menu for an arcade match
    }
    MatchShelf& shelf = AddMatchShelf(world, RunSeed());
    shelf.recorder = &recorder;
    shelf.header = std::move(header);
    shelf.file = options.record;
    shelf.folder = engine::Application::persistentDataPath() / "replays";

    // With a script its end closes the window; --frames then only picks the screenshot's frame.
    window.maxFrames = runner ? 0 : options.windowFrames;
    if (!options.screenshot.empty()) {
        window.screenshotPath = options.screenshot;
        window.screenshotAfterFrames = options.windowFrames > 0 ? options.windowFrames : 120;
        window.fixedFrameSeconds = 1.0f / 60.0f;  // frame N of a seeded run is one picture
    }
    const engine::Ref<engine::UiScriptRunner> alive(runner);
    const int status = engine::render::RunWindowed(world, screen, window);
    // Closing the window keeps the progress, as a phone keeps it when the app is swiped away.
    if (SaveData::Instance()) LMF_SaveSystem::SaveProgress();
    if (!runner) return status;
    if (!alive || !alive->finished()) {
        std::cerr << "tilechase: the window closed before the UI script " << options.uiScript << " ended\n";
        return 1;
    }
    return status != 0 ? status : UiScriptStatus(*alive);
}
