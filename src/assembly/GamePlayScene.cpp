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

/// The templates the scene's loading steps parse: all it is built from but the sound
/// controller, which the splash screens place before it.
std::vector<const char*> LoadedTemplates() {
    std::vector<const char*> paths{"Game/Environment",
                                   "Game/MainCamera",
                                   kScreen,
                                   "Game/GridManager",
                                   "Game/FrameworkServices",
                                   "Game/Store"};
    paths.insert(paths.end(), std::begin(GamePlayScene::kPanels), std::end(GamePlayScene::kPanels));
    return paths;
}

}  // namespace

void GamePlayScene::Register(engine::World& world) {
    std::vector<engine::SceneManager::Step> preload;
    for (const char* path : LoadedTemplates())
        preload.emplace_back([path] { engine::Resources::LoadTemplate(path); });
    world.Service<engine::SceneManager>().Register(kName, &GamePlayScene::Build, std::move(preload));
}

void GamePlayScene::PreloadTemplates() {
    engine::Resources::LoadTemplate(kSoundController);
    for (const char* path : LoadedTemplates()) engine::Resources::LoadTemplate(path);
}

void GamePlayScene::Build(engine::World& world) {
    // The sound controller before the screens that play through it; a copy that survived an
    // earlier load keeps playing and this one removes itself.
    Place(world, kSoundController);
    Place(world, "Game/Environment");
    Place(world, "Game/MainCamera");
    // The screen first: its activation resets the score that the arena's layout then adds to.
    PlaceHidden(world, kScreen);
    Place(world, "Game/GridManager");
    // Purchases, notifications and the leaderboard keep one instance across scene loads; the
    // panels after them (the character selection among them) use them.
    Place(world, "Game/FrameworkServices");
    for (const char* path : kPanels) Place(world, path);
    // The coin store over every panel (later roots draw on top); it too outlives scene loads.
    Place(world, "Game/Store");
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
