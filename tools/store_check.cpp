// store_check: opens the gameplay scene in the window with the character selection or the coin
// store shown and writes a screenshot, so the panels can be checked by eye under Xvfb:
//
//   xvfb-run -s "-screen 0 1280x720x24" build/store_check --panel selection --screenshot /tmp/sel.png
//
// --page N pages forward N times (--menu 1: the neighbor menu), --coins and --level set the save.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>

#include "assembly/GameComponents.h"
#include "assembly/GamePlayScene.h"
#include "framework/LMF_GamePlay.h"
#include "framework/LMF_InterfaceController.h"
#include "framework/LMF_PlayerSelection.h"
#include "framework/LMF_StoreManager.h"
#include "framework/SaveData.h"
#include "game/GameManager.h"
#include "platform/app/Application.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/files/TempDataFolder.h"
#include "platform/render/RunWindowed.h"
#include "platform/resources/Resources.h"

// Prepares a scratch save, loads the gameplay scene, opens the requested panel and then runs the
// window until the screenshot frame. The order matters: data path, resource root and components
// come before the game is initialised, and the save values before the scene loads.
int main(int argc, char** argv) {
    CLI::App app{"Shows the character selection or the coin store in the window and writes a screenshot"};
    std::string panel = "selection";
    std::filesystem::path shot = "store_check.png";
    int menu = 0, page = 0, coins = 350, level = 1, frames = 90;
    app.add_option("--panel", panel, "selection or store")->check(CLI::IsMember({"selection", "store"}));
    app.add_option("--menu", menu, "Selection menu: 0 runners, 1 neighbors")->check(CLI::Range(0, 1));
    app.add_option("--page", page, "Pages forward in the menu")->check(CLI::Range(0, 9));
    app.add_option("--coins", coins, "Coins in the save")->check(CLI::Range(0, 1000000));
    app.add_option("--level", level, "Level in the save")->check(CLI::Range(1, 1000));
    app.add_option("--frames", frames, "Frame of the screenshot")->check(CLI::Range(2, 100000));
    app.add_option("--screenshot", shot, "PNG to write");
    CLI11_PARSE(app, argc, argv);

    // Lives until main returns, so the folder object outlasts the world and the window run that
    // use its path.
    const engine::TempDataFolder scratch;
    if (!scratch.ok()) return 1;
    engine::Application::SetPersistentDataPath(scratch.path());
    engine::Resources::SetRoot(engine::Resources::DefaultRoot(argv[0]));
    // A fixed seed gives the engine's random numbers the same starting state on each run, which
    // keeps screenshots comparable.
    engine::Random::InitState(7);
    RegisterGameComponents();
    engine::World world;
    world.MakeActive();
    world.time().targetFrameRate = 60;
    GameManager::Instance().InitializeGame();
    // Set after InitializeGame and before LoadScene, so that code running during the load already
    // sees the requested coins and level.
    SaveData::Instance()->Coins = coins;
    SaveData::Instance()->Level = level;
    GamePlayScene::Register(world);
    world.Service<engine::SceneManager>().LoadScene(GamePlayScene::kName);
    // Switches the scene's screen object off, if there is one, before a panel is opened.
    if (auto* screen = GamePlayScene::Screen(world)) screen->gameObject().SetActive(false);
    // The main menu is hidden only for the selection panel; the store path leaves it as it is.
    if (LMF_InterfaceController* ui = LMF_InterfaceController::Instance(); ui && panel == "selection")
        if (ui->MainMenu) ui->MainMenu->SetActive(false);
    // The store branch ignores --menu and --page. If no store manager exists, nothing is opened
    // and the run still goes on to the screenshot.
    if (panel == "store") {
        if (LMF_StoreManager* store = LMF_StoreManager::Instance()) store->OpenStore(false);
    } else if (auto* selection = world.FindObjectOfType<LMF_PlayerSelection>(true)) {
        // The object is activated before its menu is switched or paged.
        selection->gameObject().SetActive(true);
        // The menu is chosen first, so the page steps that follow apply to it: --menu 1 --page 2
        // toggles to menu 1 and then calls SelectNext twice.
        if (menu == 1) selection->ToggleMenu(1);
        for (int i = 0; i < page; ++i) selection->SelectNext();
    }

    engine::render::WindowOptions options;
    options.screenshotAfterFrames = frames;
    // The frame limit equals the screenshot frame, so the run ends once the picture is due. The
    // default 90 frames at 60 per second is about 1.5 seconds.
    options.maxFrames = frames;
    options.screenshotPath = shot;
    options.targetFrameRate = 60;
    const int status = engine::render::RunWindowed(world, options);
    if (status == 0) std::cout << "wrote " << shot.string() << "\n";
    // The window's status becomes the exit code, so a calling script can detect a failed run.
    return status;
}
