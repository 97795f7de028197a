#include "assembly/GamePlayScene.h"

#include <iterator>
#include <string>
#include <vector>

#include "framework/LMF_GamePlay.h"
#include "framework/LMF_InterfaceController.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"
#include "platform/resources/Resources.h"

namespace {

constexpr const char* kScreen = "Game/GamePlayScreen";
constexpr const char* kSoundController = "TovaniInteractive/Lumenframe/SFXController";

/// A scene's objects carry their authored names (an instantiated copy would read "(Clone)"):
/// panels are found by name, and UI scripts name them.
void Place(engine::World& world, const char* path) {
    if (const engine::Template* t = engine::Resources::LoadTemplate(path)) world.Instantiate(*t).SetName(t->name());
    else engine::Log::Error(std::string("The gameplay scene misses ") + path);
}

/// The match screen, created hidden: it comes to life when the switcher shows it, so the
/// countdown and the match reset run when a match is chosen, not behind the menu. A copy of
/// the parsed template with its root inactive, so the screen is parsed once per process.
void PlaceHidden(engine::World& world, const char* path) {
    const engine::Template* parsed = engine::Resources::LoadTemplate(path);
    if (!parsed) {
        engine::Log::Error(std::string("The gameplay scene misses ") + path);
        return;
    }
    engine::Template hidden = *parsed;
    hidden.SetRootActive(false);
    world.Instantiate(hidden).SetName(hidden.name());
}

/// Every template the scene is built from, in the order Build places them:
/// - the sound controller before the screens that play through it (a copy that survived an
///   earlier load keeps playing and this one removes itself);
/// - the match screen before the arena: its activation resets the score that the arena's layout
///   then adds to;
/// - purchases, notifications and the leaderboard (one instance each across scene loads) before
///   the panels that use them, the character selection among them;
/// - the coin store last, over every panel (later roots draw on top); it too outlives loads.
std::vector<const char*> SceneTemplates() {
    std::vector<const char*> paths{kSoundController,   "Game/Environment",      "Game/MainCamera",
                                   kScreen,            "Game/GridManager",      "Game/FrameworkServices"};
    paths.insert(paths.end(), std::begin(GamePlayScene::kPanels), std::end(GamePlayScene::kPanels));
    paths.push_back("Game/Store");
    return paths;
}

}  // namespace

void GamePlayScene::Register(engine::World& world) {
    // The loading steps parse all but the sound controller, which the splash screens place
    // before the scene.
    std::vector<engine::SceneManager::Step> preload;
    for (const char* path : SceneTemplates())
        if (path != kSoundController) preload.emplace_back([path] { engine::Resources::LoadTemplate(path); });
    world.Service<engine::SceneManager>().Register(kName, &GamePlayScene::Build, std::move(preload));
}

void GamePlayScene::PreloadTemplates() {
    for (const char* path : SceneTemplates()) engine::Resources::LoadTemplate(path);
}

void GamePlayScene::Build(engine::World& world) {
    for (const char* path : SceneTemplates()) {
        if (path == kScreen) PlaceHidden(world, path);
        else Place(world, path);
    }
}

GridManager* GamePlayScene::Arena(engine::World& world) { return world.FindObjectOfType<GridManager>(); }

LMF_GamePlay* GamePlayScene::Screen(engine::World& world) { return world.FindObjectOfType<LMF_GamePlay>(); }

bool GamePlayScene::ShowMatchScreen(engine::World& /*world*/) {
    LMF_InterfaceController* ui = LMF_InterfaceController::Instance();
    if (!ui || !ui->GamePlay) return false;
    for (engine::GameObject* panel :
         {ui->MainMenu.get(), ui->GameSelectionM.get(), ui->CustomGameSelection.get(), ui->PlayerSelection.get()})
        if (panel) panel->SetActive(false);
    ui->GamePlay->SetActive(true);
    return true;
}

bool GamePlayScene::PlayArcade(engine::World& world) {
    if (!ShowMatchScreen(world)) return false;
    GridManager* grid = GameManager::Instance().gManager.get();
    if (!grid) return false;
    grid->StartArcade();
    return true;
}

bool GamePlayScene::PlayCustom(engine::World& world, PlayerType side, int difficulty, int runners, int mapSize) {
    if (!ShowMatchScreen(world)) return false;
    GridManager* grid = GameManager::Instance().gManager.get();
    if (!grid) return false;
    grid->CustomGame(side, difficulty, runners, mapSize);
    return true;
}
