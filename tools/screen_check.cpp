// screen_check: opens the gameplay scene in the window, drives the gameplay screen to one state
// (tap to play, countdown, playing, paused, exit question, win, loss, revive offer) and writes a
// screenshot, so the screen can be checked by eye under Xvfb:
//
//   xvfb-run -s "-screen 0 1280x720x24" build/screen_check --state win --screenshot /tmp/win.png

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "assembly/GameComponents.h"
#include "assembly/GamePlayScene.h"
#include "framework/LMF_GamePlay.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/files/TempDataFolder.h"
#include "platform/render/RunWindowed.h"
#include "platform/resources/Resources.h"

namespace {

// Tap is where the scene waits by itself, so Driver leaves it alone. Countdown needs only the tap,
// and the other states wait for the match to start.
enum class State { Tap, Countdown, Playing, Paused, Exit, Win, Loss, Revive };

/// Moves the screen on, one step a frame once the step before it has happened.
struct Driver : engine::Component {
    State target = State::Tap;
    // One-shot latches: `tapped` is set when the game is continued, `ended` once the final step
    // has been taken, so neither action repeats on later frames.
    bool tapped = false, ended = false;

    // Polls the scene instead of following a timetable: the first call that finds everything ready
    // taps, and a later call that sees GameStart set applies the target state.
    void Update() override {
        LMF_GamePlay* screen = GamePlayScene::Screen(world());
        GridManager* grid = GameManager::Instance().gManager.get();
        // The screen and grid pointers may still be null early on, so they are tested before use.
        // The 30-frame wait gives the scene half a second at 60 frames a second before the tap.
        if (!screen || !grid || target == State::Tap || world().time().frameCount < 30) return;
        if (!tapped) {
            tapped = true;
            screen->ContinueGame();
            return;
        }
        // Countdown stops here for good, leaving the count to run. Playing passes once the match
        // starts, then reaches the empty default case and only sets the latch.
        if (target == State::Countdown || !grid->GameStart || ended) return;
        ended = true;
        switch (target) {
            case State::Paused: screen->PauseGame(); break;
            case State::Exit:
                screen->PauseGame();
                screen->ExitDialogue->SetActive(true);
                break;
            case State::Win: GameManager::Instance().GameWin(); break;
            case State::Loss:
            // Both states lose the match in the same way. What sets Revive apart is the ad
            // callback main installs before the run.
            case State::Revive: GameManager::Instance().GameLoose(); break;
            default: break;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Drives the gameplay screen to one state in the window and writes a screenshot"};
    std::string state = "tap";
    std::filesystem::path shot = "screen_check.png";
    std::filesystem::path dataDir;
    int frames = 0;
    std::uint64_t seed = 7;
    // Serves both as the list of accepted words and as the lookup, so `states.at(state)` further
    // down cannot miss.
    const std::map<std::string, State> states{{"tap", State::Tap},         {"countdown", State::Countdown},
                                              {"playing", State::Playing}, {"paused", State::Paused},
                                              {"exit", State::Exit},       {"win", State::Win},
                                              {"loss", State::Loss},       {"revive", State::Revive}};
    app.add_option("--state", state, "Screen state to show")->check(CLI::IsMember(states));
    app.add_option("--screenshot", shot, "PNG to write");
    app.add_option("--frames", frames, "Frame of the screenshot (default: enough for the state)");
    app.add_option("--seed", seed, "Seed of the random source");
    app.add_option("--data-dir", dataDir, "Folder for the save file (default: a fresh temporary one)");
    std::string custom;
    app.add_option("--custom", custom, "Play a custom match on this side instead of an arcade match")
        ->check(CLI::IsMember({"runner", "neighbor"}));
    engine::render::WindowOptions options;
    app.add_option("--width", options.width, "Window width in points")->check(CLI::Range(320, 7680));
    app.add_option("--height", options.height, "Window height in points")->check(CLI::Range(240, 4320));
    CLI11_PARSE(app, argc, argv);

    // Declared ahead of the world, so it is destroyed after it and the folder object outlasts the
    // whole run. It stays empty when a data folder was given.
    std::optional<engine::TempDataFolder> scratch;
    if (dataDir.empty()) {
        if (!scratch.emplace().ok()) return 1;
        dataDir = scratch->path();
    }
    std::filesystem::create_directories(dataDir);
    // Data path, resource root and random seed are all set before the world is created and the
    // game initialised, so start-up code already runs with them.
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Resources::SetRoot(engine::Resources::DefaultRoot(argv[0]));
    engine::Random::InitState(seed);
    RegisterGameComponents();
    engine::World world;
    world.MakeActive();
    world.time().targetFrameRate = 60;
    GameManager::Instance().InitializeGame();
    GamePlayScene::Register(world);
    world.Service<engine::SceneManager>().LoadScene(GamePlayScene::kName);
    if (custom.empty()) GamePlayScene::PlayArcade(world);
    else GamePlayScene::PlayCustom(world, custom == "runner" ? PlayerType::Runner : PlayerType::Neighbor, 2, 3, 1);
    const State target = states.at(state);
    if (target == State::Revive)
        if (LMF_GamePlay* screen = GamePlayScene::Screen(world))  // as if a rewarded video were ready
            screen->adGate.IsRewardVideoAvailable = [] { return true; };
    world.CreateObject("ScreenCheckDriver").AddComponent<Driver>().target = target;

    // At 60 frames a second these are 1.5, 2.5 and about 8.7 seconds. The tap comes at frame 30 at
    // the earliest, so the countdown picture is taken at most about two seconds after it.
    const int defaultFrames = target == State::Tap ? 90 : target == State::Countdown ? 150 : 520;
    // Zero or a negative `--frames` falls back to the default for the state.
    options.screenshotAfterFrames = frames > 0 ? frames : defaultFrames;
    // The frame limit equals the screenshot frame, so the run does not go on past the picture.
    options.maxFrames = options.screenshotAfterFrames;
    options.screenshotPath = shot;
    options.fixedFrameSeconds = 1.0f / 60.0f;  // frame N of a seeded run is one picture
    const int status = engine::render::RunWindowed(world, options);
    if (status == 0) std::cout << "wrote " << shot.string() << "\n";
    return status;
}
