// `tilechase arena`: lays out one arena headless and prints it as one JSON object on stdout;
// with --arcade or --custom it runs the match setup too and adds the match and its characters.

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>

#include "Commands.h"
#include "Validators.h"
#include "assembly/GameComponents.h"
#include "framework/SaveData.h"
#include "game/ArenaReport.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "game/RequiredResources.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace {

// The initial values are the defaults of options not given. grid and playerCount matter only to
// the plain layout; side, difficulty, runners and mapSize only to a custom match.
struct ArenaOptions {
    std::string grid = "10x10";
    int playerCount = 3;
    bool arcade = false;
    int level = 1;
    int sublevel = 0;
    bool custom = false;
    std::string side = "runner";
    int difficulty = 1;
    int runners = 3;
    int mapSize = 1;
};

/// "WxH" with both sides whole numbers from 10 to 50.
CLI::Validator GridSize() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            int w = 0, h = 0;
            char x = 0, rest = 0;
            // A count of 3 means number, character, number and nothing after them: "12x10" gives
            // 3, "12x" gives 1 or 2 and is refused, and "12x10a" also fills rest, gives 4 and is
            // refused. %c takes whatever character stands there, so the separator needs its own
            // test.
            if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 10 ||
                w > 50 || h < 10 || h > 50)
                return "expects WxH with W and H whole numbers from 10 to 50, got '" + text + "'";
            // An empty string tells CLI11 that the value is accepted; a non-empty one is the error
            // message.
            return {};
        },
        "WxH, 10 to 50 each");
}

// Turns a missing template into exit status 2 after one line on stderr, so callers can use the
// result without a null test.
const engine::Template& Require(const char* path) {
    const engine::Template* t = engine::Resources::LoadTemplate(path);
    if (!t) {
        std::cerr << "tilechase: resource " << path << " is missing under " << engine::Resources::Root() << "\n";
        throw CLI::RuntimeError(2);
    }
    return *t;
}

// Builds the arena from templates in a fresh world instead of loading a scene: the components are
// registered and the resources checked first, then environment, camera and grid are instantiated.
// Failures leave as exceptions, CLI::RuntimeError(2) for a missing resource and
// CLI::ValidationError for too many runners, so a normal return is 0.
int RunArena(const ArenaOptions& o) {
    RegisterGameComponents();
    if (const std::string missing = RequiredResources::Report(RequiredResources::Missing()); !missing.empty()) {
        std::cerr << "tilechase: " << missing << "\n";
        throw CLI::RuntimeError(2);
    }
    auto world = std::make_unique<engine::World>();
    world->MakeActive();
    // The match reads progress from the live record; the arena command never touches the save file.
    SaveData& progress = SaveData::CreateInstance();
    progress.Level = o.level;
    progress.Sublevel = o.sublevel;
    GameManager::Instance();
    world->Instantiate(Require("Game/Environment"));
    world->Instantiate(Require("Game/MainCamera"));
    GridManager* grid = world->Instantiate(Require("Game/GridManager")).GetComponent<GridManager>();

    if (o.arcade || o.custom) {
        if (o.arcade) grid->StartArcade();
        else
            grid->CustomGame(o.side == "runner" ? PlayerType::Runner : PlayerType::Neighbor, o.difficulty, o.runners,
                             o.mapSize);
        // The report is taken right after this call, so the run has to outlast that wait; 0.75 s
        // leaves 0.05 s to spare.
        world->RunSeconds(0.75f);  // the start routine waits 0.7 s of real time
    } else {
        int w = 10, h = 10;
        std::sscanf(o.grid.c_str(), "%dx%d", &w, &h);
        // The outer ring of cells does not count: 10x10 leaves 8 * 8 = 64 places, and 50x50 leaves
        // 48 * 48 = 2304, the upper bound of the option's own check. The limit depends on two
        // options together, so it is tested here and not in a validator of one of them.
        if (o.playerCount > (w - 2) * (h - 2))
            throw CLI::ValidationError("--player-count", "expects at most one runner per interior cell (" +
                                                             std::to_string((w - 2) * (h - 2)) + " here)");
        grid->gridSize = {static_cast<float>(w), static_cast<float>(h)};
        grid->PlayerCount = o.playerCount;
        grid->CreateGrid();
    }
    engine::OrderedJson out = ArenaReport::Layout(*grid);
    if (o.arcade || o.custom) ArenaReport::AddMatch(*grid, out);
    std::cout << out.dump(2) << "\n";
    return 0;
}

}  // namespace

void AddArenaCommand(CLI::App& app) {
    // The options must outlive this function, because CLI11 keeps references to the fields until
    // parsing. The callback's copy of the shared pointer keeps them alive as long as the
    // subcommand holds it.
    auto options = std::make_shared<ArenaOptions>();
    CLI::App* arena = app.add_subcommand("arena", "Lay out one arena headless and print it as JSON");
    arena->add_option("--grid", options->grid, "Arena size in cells, WxH")->check(GridSize());
    arena->add_option("--player-count", options->playerCount, "Runners on the arena")
        ->check(appcli::WholeNumber(1, 2304));
    auto* arcade = arena->add_flag("--arcade", options->arcade, "Set up an arcade match from --level and --sublevel");
    arena->add_option("--level", options->level, "Arcade level")->check(appcli::WholeNumber(1, 1000000));
    arena->add_option("--sublevel", options->sublevel, "Arcade sub-level")->check(appcli::WholeNumber(0, 1000000));
    auto* custom = arena->add_flag("--custom", options->custom, "Set up a custom match");
    arena->add_option("--side", options->side, "The player's side in a custom match")
        ->check(CLI::IsMember({"runner", "neighbor"}));
    arena->add_option("--difficulty", options->difficulty, "Custom difficulty")->check(appcli::WholeNumber(1, 4));
    arena->add_option("--runners", options->runners, "Computer runners in a custom match")
        ->check(appcli::WholeNumber(1, 20));
    arena->add_option("--map-size", options->mapSize, "Custom map size, 1 (10x10) to 5 (21x21)")
        ->check(appcli::WholeNumber(1, 5));
    // Without this, --arcade together with --custom would quietly run the arcade match, since
    // RunArena tests that flag first.
    arcade->excludes(custom);
    arena->callback([options] {
        // A callback returns nothing, so a status other than 0 has to travel as an exception.
        if (const int status = RunArena(*options); status != 0) throw CLI::RuntimeError(status);
    });
}
