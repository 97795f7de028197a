/*
 * Runs the game without a window in one of three ways, chosen by RunHeadlessStart: a UI script
 * comes first, then a fixed number of frames when --frames was given, else one autopilot match.
 * The script and frame runs set up a world, GameManager, the ad layer and the start-up objects,
 * then advance the world in their own loop. The match run leaves the playing to MatchSimulation or
 * RecordMatch. All three call QuitByRequest afterwards, so a run ended by a quit request can keep
 * its progress.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>

#include "AdLayerStart.h"
#include "Commands.h"
#include "MatchReplay.h"
#include "MatchShelf.h"
#include "Validators.h"
#include "assembly/GameComponents.h"
#include "assembly/StartupObjects.h"
#include "assembly/simulation/MatchSimulation.h"
#include "assembly/simulation/MatchState.h"
#include "framework/LMF_SaveSystem.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/files/TempDataFolder.h"
#include "platform/replay/ReplayRecorder.h"
#include "platform/ui/UiScriptRunner.h"
#include "platform/web/WebClient.h"

namespace {

/// Frame time of a headless run: fixed, so a run with a given seed replays exactly.
constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;
// The same frame in whole milliseconds for WaitForActivity: 1/60 s is 16.67 ms, rounded up.
constexpr int kHeadlessFrameMs = 17;

/// Handshake handler of the start: runs once, when the save record is ready.
struct StartScreen {
    void OnGameInitialized() {
        // Taking off the same object and method that RunHeadlessStart added is what limits the
        // handler to one call.
        GameManager::Instance().OnGameInitialized.Remove(this, &StartScreen::OnGameInitialized);
        engine::Log::Info("Game initialised");
    }
};

/// After a loop that a quit request (SIGINT, SIGTERM, the game's quit) may end: when it did,
/// keeps the progress as closing the window does, and says so. True when it did.
bool QuitByRequest() {
    if (!engine::Application::quitRequested()) return false;
    // A quit can arrive before a save record exists, so SaveProgress is called only when there is
    // one.
    if (SaveData::Instance()) LMF_SaveSystem::SaveProgress();
    engine::Log::Info("Quit requested; the progress is saved");
    return true;
}

/// One arcade match with the bot as the player, told on stdout as it goes.
int RunAutopilotMatch(const StartOptions& options) {
    // Stays empty when --data-dir was given. Declared at function level so that the temporary
    // folder's object lasts through the match and the final output.
    std::optional<engine::TempDataFolder> scratch;
    if (!options.dataDirGiven) {
        scratch.emplace();
        if (!scratch->ok()) return 1;
        // Has to come before OpenPlayerLog, which would otherwise write Player.log into the
        // player's own folder.
        engine::Application::SetPersistentDataPath(scratch->path());
    }
    OpenPlayerLog();
    engine::Log::SetStderr(false);  // the story goes to stdout; the details stay in Player.log
    RegisterGameComponents();
    std::cout << "Tilechase: no display, so the autopilot plays one arcade match (seed " << RunSeed() << ")"
              << (options.dataDirGiven ? "" : " on a temporary save") << "\n";
    MatchPlan plan;
    // The match uses the seed printed above, so it can be repeated with --seed.
    plan.seed = RunSeed();
    const MatchSimulation::Progress tell = [](const std::string& line) { std::cout << "  " << line << "\n"; };
    MatchReport report;
    // Both branches play the same plan and fill the same report. When the replay cannot be written
    // the run ends with 1 and prints no result.
    if (options.record.empty()) {
        report = MatchSimulation::Play(plan, tell);
    } else {
        engine::ReplayFile replay;
        report = RecordMatch(plan, replay, tell).report;
        if (!replay.Write(options.record)) {
            std::cerr << "tilechase: --record: cannot write " << options.record << "\n";
            return 1;
        }
        std::cout << "Replay written to " << options.record << " (tilechase replay " << options.record << ")\n";
    }
    // Tested before the result is printed, because a match cut short has no final outcome to tell.
    // Stopping this way still counts as success.
    if (QuitByRequest()) {
        std::cout << "Stopped before the end of the match (save: level " << report.level << ", sub-level "
                  << report.sublevel << ", " << report.coins << " coins)\n";
        return 0;
    }
    std::cout << "Result: " << report.outcome << " as the " << report.side << " on a " << report.gridWidth << " x "
              << report.gridHeight << " arena after " << static_cast<int>(report.gameSeconds) << " game seconds; "
              << report.caught << " caught, " << report.escaped << " escaped, reward " << report.reward
              << " coins (save: level " << report.level << ", sub-level " << report.sublevel << ", " << report.coins
              << " coins)\n";
    // Winning or losing does not affect the exit status; only the outcome "stall" gives 1.
    return report.outcome == "stall" ? 1 : 0;
}

/// The whole game from the splash, following the script to its end.
int RunScript(const StartOptions& options) {
    OpenPlayerLog();
    RegisterGameComponents();
    engine::World world;
    world.MakeActive();
    engine::UiScriptRunner* runner = AddUiScript(world, options, false);
    if (!runner) return 1;
    std::optional<engine::ReplayRecorder> recorder;
    engine::OrderedJson header;
    // The header is taken and the recorder attached before InitializeGame, so the recorder is in
    // place for whatever the set-up and the first frame do. The shelf is added later, which is why
    // the header waits in a local variable.
    if (!options.record.empty()) {
        header = GameHeader(false, true);
        recorder.emplace(world, &MatchState::Check);
    }
    GameManager::Instance().InitializeGame();
    StartAdLayer(world, true);
    StartupObjects::Create(world);
    LoadGameStart(world);
    if (recorder) {
        MatchShelf& shelf = AddMatchShelf(world, RunSeed());
        // The shelf only borrows the recorder; the local optional owns it until the reset after
        // the loop.
        shelf.recorder = &*recorder;
        shelf.header = std::move(header);
        shelf.file = options.record;
    }
    // A frame may destroy the runner's object, which would leave the raw pointer dangling, so from
    // here on the runner is reached through this reference and tested first.
    const engine::Ref<engine::UiScriptRunner> alive(runner);
    while (alive && !alive->finished() && !engine::Application::quitRequested()) {
        // As in a plain headless start: while the network is busy a frame lasts up to its real
        // length, so the backend's answers (house-ad creatives too) arrive within the script.
        if (auto* web = world.FindService<engine::WebClient>()) web->WaitForActivity(kHeadlessFrameMs);
        world.Frame(kHeadlessFrameSeconds);
    }
    // The recorder was built on the world, so it is ended here, when no more frames will run and
    // the world still exists.
    recorder.reset();
    if (QuitByRequest()) {
        std::cerr << "tilechase: stopped before the UI script " << options.uiScript << " ended\n";
        return 1;
    }
    if (!alive) return 1;
    engine::Log::Info("UI script " + options.uiScript + (alive->failed() ? " failed" : " passed"));
    return UiScriptStatus(*alive);
}

}  // namespace

void AddStartOptions(CLI::App& app, StartOptions& options) {
    app.add_flag("--headless", options.headless, "Run without a window, even when a display is available");
    app.add_option("--frames", options.frames,
                   "Frames (1/60 s each) a headless start runs before it exits; with a window, frames before it closes")
        ->type_name("N")
        ->check(appcli::WholeNumber<int>(0, 100000000))
        ->each([&options](const std::string& text) {
            // Runs only for a value from the command line, so "--frames 60" sets framesGiven while
            // the default of 60 does not. windowFrames is separate because its default is 0, a
            // window that runs until closed.
            options.windowFrames = std::stoi(text);
            options.framesGiven = true;
        })
        ->capture_default_str();
    app.add_option("--screenshot", options.screenshot,
                   "Write a PNG of the window's last frame (or of frame 120; with --ui-script, of frame --frames); "
                   "frames then advance by exactly 1/60 s, so a seeded run gives the same picture")
        ->type_name("FILE");
    app.add_flag("--autopilot", options.autopilot,
                 "In the window, let the bot leave the menu for arcade matches and play them (attract mode)");
    app.add_option("--ui-script", options.uiScript,
                   "Follow a UI script (wait, press, press-text, slide, expect, expect-none, expect-text, answer, "
                   "autopilot, dump; see docs/ui-scripts.md) from the splash on; its end ends the run, exit status 1 "
                   "names a failed line. Without --data-dir it runs on a temporary data folder")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_option("--window-size", "The window's size in points at the start, WxH (320x240 to 7680x4320)")
        ->type_name("WxH")
        ->check(appcli::WindowSize())
        ->each([&options](const std::string& text) {
            // One text sets two fields, so the option is bound to no variable and this callback
            // splits it: "800x600" gives width 800 and height 600. Without the option the initial
            // 1280 and 720 stand.
            std::sscanf(text.c_str(), "%dx%d", &options.windowWidth, &options.windowHeight);
        })
        ->capture_default_str();
    app.add_option("--screenshot-dir", options.screenshotDir,
                   "Folder for the pictures of a UI script's screenshot steps (NAME-WxH.png)")
        ->type_name("DIR")
        ->check(appcli::ExistingFolder());
    app.add_option("--record", options.record,
                   "Write the replay of the match to FILE (play it back with: tilechase replay FILE; "
                   "see docs/replays.md)")
        ->type_name("FILE");
}

int RunHeadlessStart(const StartOptions& options) {
    // All three conditions are needed: a script run can be recorded and its loop takes no notice
    // of --frames, and without --frames the autopilot plays a match. The refusal comes before the
    // log is opened.
    if (!options.record.empty() && options.framesGiven && options.uiScript.empty()) {
        std::cerr << "tilechase: --record: a headless run of --frames plays no match to record (record the "
                     "autopilot's match, or a --ui-script run)\n";
        return 2;
    }
    if (!options.uiScript.empty()) return RunScript(options);
    if (!options.framesGiven) return RunAutopilotMatch(options);
    OpenPlayerLog();
    RegisterGameComponents();

    engine::World world;
    world.MakeActive();

    StartScreen screen;
    GameManager& game = GameManager::Instance();
    // Added before InitializeGame, so the event is not missed if it is raised during that call.
    game.OnGameInitialized.Add(&screen, &StartScreen::OnGameInitialized);
    game.InitializeGame();
    StartAdLayer(world, true);
    StartupObjects::Create(world);

    int frames = 0;
    // With --frames 0 no frame runs, but the initialisation and the start-up objects above have
    // still taken place.
    while (frames < options.frames && !engine::Application::quitRequested()) {
        // While the network is busy a frame lasts up to its real length, so answers can
        // arrive within the run; otherwise frames run as fast as they can.
        if (auto* web = world.FindService<engine::WebClient>()) web->WaitForActivity(kHeadlessFrameMs);
        // The game advances by the same step however long the wait took, so 120 frames are 2 s of
        // game time.
        world.Frame(kHeadlessFrameSeconds);
        ++frames;
    }
    // The result is ignored on purpose of the status: a quit request here still ends with 0,
    // unlike in a script run.
    QuitByRequest();
    engine::Log::Info("Headless start finished after " + std::to_string(frames) + " frames");
    return 0;
}
