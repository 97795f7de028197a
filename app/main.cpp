// tilechase: the game's command line. Registration of every command is here; each command
// lives in its own file (see Commands.h for how to add one).

#include <CLI/CLI.hpp>

#include <exception>
#include <iostream>

#include "AdLayerStart.h"
#include "Commands.h"
#include "platform/app/Application.h"
#include "platform/files/TempDataFolder.h"

namespace {

/// One line for a bad command line, naming the flag and what it accepts; exit status 2.
int ReportBadArguments(const CLI::ParseError& error) {
    std::string message = error.what();
    for (char& c : message)
        if (c == '\n') c = ' ';
    std::cerr << "tilechase: " << message << " (see tilechase --help)\n";
    return 2;
}

/// Default action, when no subcommand is given: the window when a display exists, headless
/// otherwise or with --headless.
int Start(StartOptions& options) {
    // A script is checked before anything is written: a refused one leaves no log and no lock.
    if (!options.uiScript.empty()) {
        auto steps = ReadUiScript(options.uiScript);
        if (!steps) return 1;
        options.uiSteps = std::move(*steps);
    }
    // SIGINT and SIGTERM end the run as closing the window does: the save written, the
    // temporary folder below removed.
    engine::Application::QuitOnSignals();
    // A script never plays on the player's own data unless --data-dir names it.
    std::optional<engine::TempDataFolder> scratch;
    if (!options.uiScript.empty() && !options.dataDirGiven) {
        scratch.emplace();
        if (!scratch->ok()) return 2;
        engine::Application::SetPersistentDataPath(scratch->path());
    }
    std::optional<engine::FolderLock> claim;  // held until the game has ended
    if (const std::optional<int> refused = ClaimStart(claim)) return *refused;
    if (!options.headless && DisplayAvailable()) {
        if (const std::optional<int> status = RunWindowedStart(options)) return *status;
        std::cerr << "tilechase: no window could be opened; running headless\n";
    }
    return RunHeadlessStart(options);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tilechase: a chase over a grid of floor tiles. Without a subcommand the game starts."};
    app.name("tilechase");
    // Global options may also follow a subcommand's name.
    app.fallthrough();
    app.require_subcommand(0, 1);

    GlobalOptions global;
    StartOptions start;
    AddGlobalOptions(app, global);
    AddStartOptions(app, start);
    AddAdOptions(app);
    AddArenaCommand(app);
    AddSimulateCommand(app);
    AddDataFolderHelp(app);
    AddReplayCommand(app);

    app.final_callback([&] {
        if (!app.get_subcommands().empty()) return;
        start.dataDirGiven = global.dataDir.has_value();
        if (const int status = Start(start); status != 0) throw CLI::RuntimeError(status);
    });

    try {
        app.parse(argc, argv);
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code();
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);  // --help
        return ReportBadArguments(e);
    } catch (const std::exception& e) {
        std::cerr << "tilechase: stopped by an internal error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
