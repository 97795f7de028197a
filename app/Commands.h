#pragma once

// The command line of `tilechase`, built with CLI11 by main.cpp from the registration
// functions below. Each command lives in its own file under app/.
//
// Adding a subcommand (for example `arena` in app/ArenaCommand.cpp):
//   1. declare `void AddArenaCommand(CLI::App& app);` here and call it from main.cpp;
//   2. in it, `app.add_subcommand("arena", "...")`, add its options with validators that
//      describe what they accept, and set its callback.
// Contract of a command's callback:
//   - the global options (--data-dir, --resources, --seed) have already been applied to the
//     process when it runs (they may stand before or after the subcommand's name);
//   - return normally for exit status 0, or `throw CLI::RuntimeError(status)` for another;
//   - machine-readable output goes to stdout only, log lines and progress to stderr;
//   - a bad argument found late is `throw CLI::ValidationError("--flag", "what it accepts")`,
//     which main prints as one line and turns into exit status 2.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <vector>

#include "platform/files/FolderLock.h"
#include "platform/ui/UiScript.h"

namespace CLI {
class App;
}
namespace engine {
class UiScriptRunner;
class World;
}  // namespace engine

/// Options every command shares.
struct GlobalOptions {
    /// --data-dir: the persistent data folder (save file, Player.log); created when missing.
    /// Default: $XDG_DATA_HOME/<company>/<product>, or ~/.local/share/... when unset or empty.
    std::optional<std::filesystem::path> dataDir;
    /// --resources: the packaged resources folder. Default: "resources" next to the executable.
    std::optional<std::filesystem::path> resources;
    /// --seed: seed of the process-wide random source. Default: drawn at start and logged.
    std::optional<std::uint64_t> seed;
    /// --backend: base address of the maker's backend for this run (https, or http to this
    /// machine), e.g. http://127.0.0.1:8080. Default: the "Backend" settings resource.
    std::optional<std::string> backend;
    /// --region-url: full address of the EEA region endpoint for this run, ending in
    /// /getconfig/pubvendors. Default: the "Backend" settings resource.
    std::optional<std::string> regionUrl;
};

/// Options of the default action (no subcommand): start the game.
struct StartOptions {
    /// --headless: never open a window.
    bool headless = false;
    /// --frames: frames to run before a headless start exits. [Limit: 0 .. 100000000]
    int frames = 60;
    /// --frames when given: the window closes after this many frames; 0 runs until closed.
    int windowFrames = 0;
    /// --screenshot: PNG of the window's last frame (--frames) or of frame 120.
    std::string screenshot;
    /// True when --frames was given: a headless start then runs that many frames; without it a
    /// headless start plays one autopilot match to its end.
    bool framesGiven = false;
    /// --autopilot: in the window, the bot plays every match (attract mode).
    bool autopilot = false;
    /// True when --data-dir was given (filled in by main): a bot's match then plays on that
    /// folder's save; otherwise on a temporary one, so the player's progress is never changed.
    bool dataDirGiven = false;
    /// --ui-script: a UI script to follow (docs/ui-scripts.md); its end ends the run.
    std::string uiScript;
    /// --window-size: the window's size in points at the start.
    int windowWidth = 1280;
    int windowHeight = 720;
    /// --screenshot-dir: where a UI script's `screenshot` steps write their pictures.
    std::string screenshotDir;
    /// The script's steps, read and checked (ReadUiScript) before the start writes anything.
    std::vector<engine::UiScript::Step> uiSteps;
    /// --record: write the replay of the match (docs/replays.md) to this file.
    std::string record;
};

/// Adds --data-dir, --resources, --seed, --backend and --region-url to the top-level app and applies them once parsing
/// is complete, before any command runs. (app/GlobalOptions.cpp)
void AddGlobalOptions(CLI::App& app, GlobalOptions& options);

/// Starts writing the platform log to Player.log in the persistent data folder as well as
/// stderr, beginning with the run's seed. Commands that run the game call it; a failure is
/// logged and play goes on. (Other commands leave the player's last Player.log alone.)
void OpenPlayerLog();

/// The seed the random source was given for this run (from --seed, or drawn).
std::uint64_t RunSeed();

/// Checks what a game start (window or headless) needs before anything is written: every
/// required resource (RequiredResources), a data folder, and the folder to itself: `claim`
/// receives the lock on "<product>.lock" in it, which lasts as long as `claim`. Returns the exit
/// status to stop with (2, after one line on stderr) when a resource is missing, there is no
/// data folder, or another running copy holds it; none to go on. Commands that never write the
/// save (`arena`, `--help`) do not claim the folder. (app/StartClaim.cpp)
std::optional<int> ClaimStart(std::optional<engine::FolderLock>& claim);

/// The resource part of ClaimStart: the game's components registered and every resource an
/// arena needs present; else the exit status 2, after one line on stderr naming what is missing.
/// `simulate` asks it before its first match. (app/StartClaim.cpp)
std::optional<int> RequireResources();

/// The data folder part of ClaimStart: a data folder, and the lock on it. `simulate --data-dir`
/// claims the folder it plays on this way, so it and a running game never overwrite each
/// other's save. (app/StartClaim.cpp)
std::optional<int> ClaimDataFolder(std::optional<engine::FolderLock>& claim);

/// Adds --headless and --frames, the options of starting the game. (app/HeadlessStart.cpp)
void AddStartOptions(CLI::App& app, StartOptions& options);

/// Starts the game without a window. With --ui-script: the whole game from the splash,
/// following the script to its end. With --frames: creates GameManager, runs InitializeGame
/// (creating or loading and checking the save file), runs that many frames of a world. Without:
/// plays one arcade match with the autopilot, printing its progress and result on stdout.
/// Returns the exit status. (app/HeadlessStart.cpp)
int RunHeadlessStart(const StartOptions& options);

/// Starts the game in a window: the splash, then the main menu (with --autopilot the bot leaves
/// the menu for arcade matches by itself). With a UI script the window follows it and closes at
/// its end. Returns the exit status, or none when no window can be opened (nothing was started
/// then). (app/WindowedStart.cpp)
std::optional<int> RunWindowedStart(const StartOptions& options);

/// The start of the game in `world`: the scenes registered and the splash loaded.
/// (app/GameStart.cpp)
void LoadGameStart(engine::World& world);

/// Reads and checks the UI script at `path`: its steps, or none after printing why it cannot
/// be read or its bad lines on stderr (the run then ends with 1, having written nothing: no
/// log, no lock). A FIFO or device is refused at once, never waited on. (app/GameStart.cpp)
std::optional<std::vector<engine::UiScript::Step>> ReadUiScript(const std::string& path);

/// Puts a runner of the checked script of `options` (uiSteps) into `world`, with the autopilot
/// switch of `autopilot on|off`. Returns the runner. (app/GameStart.cpp)
engine::UiScriptRunner* AddUiScript(engine::World& world, const StartOptions& options, bool windowed);

/// Exit status of a finished script run: 0, or 1 after printing the failed line. (app/GameStart.cpp)
int UiScriptStatus(const engine::UiScriptRunner& runner);

/// Adds `arena`: lay out one arena headless and print it as JSON. (app/ArenaCommand.cpp)
void AddArenaCommand(CLI::App& app);

/// Adds `simulate`: play whole matches headless with the autopilot and print JSON lines.
/// (app/SimulateCommand.cpp)
void AddSimulateCommand(CLI::App& app);

/// Adds the list of the files in the data folder to the end of `tilechase --help` (the manual
/// page's FILES section is made from it). (app/DataFolderHelp.cpp)
void AddDataFolderHelp(CLI::App& app);
/// Adds `replay`: play a recorded match back and check it ends as recorded. (app/ReplayCommand.cpp)
void AddReplayCommand(CLI::App& app);

/// True when a display is there to open a window on ($DISPLAY or $WAYLAND_DISPLAY set).
bool DisplayAvailable();
