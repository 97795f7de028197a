/*
 * Registers the options shared by the commands and applies them in one callback once parsing is
 * complete. The parsed values live in the caller's GlobalOptions, which the callback holds by
 * reference, so that object must last until parsing ends. From there they go to process-wide
 * settings; the seed also stays in gRunSeed, which OpenPlayerLog and RunSeed read and which is 0
 * until it has been applied.
 */
#include <CLI/CLI.hpp>

#include <random>
#include <system_error>

#include "Commands.h"
#include "Validators.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/resources/Resources.h"
#include "shared/BackendAddresses.h"

namespace {

/// The seed of this run, given or drawn; written at the top of Player.log.
std::uint64_t gRunSeed = 0;

void ApplyDataDir(const std::optional<std::filesystem::path>& dataDir) {
    // Without the option no folder is created here and the application's own data path stays in
    // force.
    if (!dataDir) return;
    // The error_code overloads report failure without throwing, so it can be turned into a single
    // error that names the option.
    std::error_code ec;
    std::filesystem::create_directories(*dataDir, ec);
    // is_directory runs only when the creation reported no error, and it sets ec anew. The message
    // therefore gives the system's reason when there is one, and "not a folder" otherwise.
    if (ec || !std::filesystem::is_directory(*dataDir, ec))
        throw CLI::ValidationError("--data-dir", "needs a folder that exists or can be created, and '" +
                                                     dataDir->string() + "' cannot be used (" +
                                                     (ec ? ec.message() : std::string("not a folder")) + ")");
    engine::Application::SetPersistentDataPath(*dataDir);
}

void ApplyResources(const std::optional<std::filesystem::path>& resources) {
    // Unlike the data folder, the root is set even when the option is missing, and Resources and
    // Application receive the same path.
    const std::filesystem::path root = resources ? *resources : engine::Resources::DefaultRoot(nullptr);
    engine::Resources::SetRoot(root);
    engine::Application::SetDataPath(root);
}

void ApplySeed(const std::optional<std::uint64_t>& seed) {
    if (seed) {
        gRunSeed = *seed;
    } else {
        std::random_device device;
        // Each call yields 32 bits, so two draws make up the seed, one shifted into the upper
        // half. The cast must come before the shift, because shifting a 32-bit value by 32 is
        // undefined.
        gRunSeed = (static_cast<std::uint64_t>(device()) << 32) | device();
    }
    // Given and drawn seeds both pass through here, so a drawn seed handed back with --seed starts
    // the random source in the same state.
    engine::Random::InitState(gRunSeed);
}

void ApplyAddresses(const GlobalOptions& options) {
    using TovaniInteractive::Shared::BackendAddresses;
    // The test also does the work: the address is handed over inside the condition, and false
    // means it was refused. Without the option the call is skipped.
    if (options.backend && !BackendAddresses::OverrideBase(*options.backend))
        throw CLI::ValidationError("--backend",
                                   "expects an https address, or http to this machine (127.0.0.1, "
                                   "localhost, ::1), got '" +
                                       *options.backend + "'");
    if (options.regionUrl && !BackendAddresses::OverrideRegion(*options.regionUrl))
        throw CLI::ValidationError("--region-url",
                                   "expects an https address, or http to this machine (127.0.0.1, "
                                   "localhost, ::1), got '" +
                                       *options.regionUrl + "'");
}

}  // namespace

void AddGlobalOptions(CLI::App& app, GlobalOptions& options) {
    app.add_option("--data-dir", options.dataDir,
                   "Folder for the save file and Player.log; created when missing "
                   "(default: $XDG_DATA_HOME/TovaniInteractive/Tilechase, or ~/.local/share/...)")
        ->type_name("DIR");
    app.add_option("--resources", options.resources,
                   "Folder of the packaged resources (default: 'resources' next to the executable)")
        ->type_name("PATH")
        ->check(appcli::ExistingFolder());
    app.add_option("--seed", options.seed,
                   "Seed of the random source, so a run can be repeated exactly (default: drawn and logged)")
        ->type_name("S")
        ->check(appcli::WholeNumber<std::uint64_t>(0, UINT64_MAX));
    app.add_option("--backend", options.backend,
                   "Base address of the game's backend for this run, e.g. http://127.0.0.1:8080 "
                   "(https, or http to this machine; default: resources/TovaniInteractive/Shared/Backend.json)")
        ->type_name("URL");
    app.add_option("--region-url", options.regionUrl,
                   "Full address of the EEA region check for this run, ending in /getconfig/pubvendors "
                   "(https, or http to this machine)")
        ->type_name("URL");
    // The first step that fails throws and the later ones do not run; a bad --backend, for
    // example, is refused after the data folder has been created.
    app.parse_complete_callback([&options] {
        ApplyDataDir(options.dataDir);
        ApplyResources(options.resources);
        ApplySeed(options.seed);
        ApplyAddresses(options);
    });
}

// The file goes wherever the data path points at the time of the call, so the path has to be final
// by then.
void OpenPlayerLog() {
    const std::filesystem::path file = engine::Application::persistentDataPath() / "Player.log";
    if (!engine::Log::OpenFile(file)) engine::Log::Warning("Cannot write the log file " + file.string());
    engine::Log::Info("Random seed " + std::to_string(gRunSeed) + " (repeat the run with --seed " +
                      std::to_string(gRunSeed) + ")");
}

std::uint64_t RunSeed() { return gRunSeed; }

bool DisplayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as no display.
        if (value && *value) return true;
    }
    return false;
}
