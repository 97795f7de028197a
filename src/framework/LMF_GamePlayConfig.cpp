// LMF_GamePlay: reading the screen's template and wiring its widgets and buttons.
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "framework/LMF_GamePlay.h"
#include "platform/core/Log.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Button.h"

namespace {

using ObjectField = engine::Ref<engine::GameObject> LMF_GamePlay::*;
using TextField = engine::Ref<engine::Text> LMF_GamePlay::*;
using ImageField = engine::Ref<engine::Image> LMF_GamePlay::*;
using UiField = UiBindings::Field<std::variant<ObjectField, TextField, ImageField>>;

// Each row pairs a template name with the member it fills, and the variant lets object, text and
// image references share one table. BindUi hands the whole table to ui_, so a new widget field
// needs a row here to be filled by that call.
const UiField kUiFields[] = {
    {"ScorePanel", &LMF_GamePlay::ScorePanel},
    {"ScoreText", &LMF_GamePlay::ScoreText},
    {"SubLevelPanel", &LMF_GamePlay::SubLevelPanel},
    {"SubCurrentLevel", &LMF_GamePlay::SubCurrentLevel},
    {"SubNextLevel", &LMF_GamePlay::SubNextLevel},
    {"SubLevelProgress", &LMF_GamePlay::SubLevelProgress},
    {"StartCounterObject", &LMF_GamePlay::StartCounterObject},
    {"StartCounterText", &LMF_GamePlay::StartCounterText},
    {"PauseDialogue", &LMF_GamePlay::PauseDialogue},
    {"ExitDialogue", &LMF_GamePlay::ExitDialogue},
    {"RewardPanel", &LMF_GamePlay::RewardPanel},
    {"RewardText", &LMF_GamePlay::RewardText},
    {"GameWinDialogue", &LMF_GamePlay::GameWinDialogue},
    {"GameWinMenuButton", &LMF_GamePlay::GameWinMenuButton},
    {"GameWinNextButton", &LMF_GamePlay::GameWinNextButton},
    {"GameLooseDialogue", &LMF_GamePlay::GameLooseDialogue},
    {"ReviveButton", &LMF_GamePlay::ReviveButton},
    {"ReviveFill", &LMF_GamePlay::ReviveFill},
    {"tapToPlay", &LMF_GamePlay::tapToPlay},
    {"replayButton", &LMF_GamePlay::replayButton},
};

using Action = std::function<void(LMF_GamePlay&)>;

/// The screen operations a button may be wired to.
Action ActionNamed(std::string_view name) {
    // Names match exactly, case included. The member pointers become functions that take the
    // screen as their argument, so no instance is tied in until BindControls supplies one.
    if (name == "ContinueGame") return &LMF_GamePlay::ContinueGame;
    if (name == "PauseGame") return &LMF_GamePlay::PauseGame;
    if (name == "ResumeGame") return &LMF_GamePlay::ResumeGame;
    if (name == "LoadMainMenu") return &LMF_GamePlay::LoadMainMenu;
    if (name == "ReloadGame") return &LMF_GamePlay::ReloadGame;
    if (name == "Revive") return &LMF_GamePlay::Revive;
    // An empty function means "no such operation"; BindControls tests for it and goes on to the
    // "Show:" and "Hide:" forms.
    return {};
}

const char* const kType = "Gameplay screen";

void Warn(const std::string& message) { engine::Log::Warning(std::string(kType) + ": " + message); }

}  // namespace

// Player and spawn point paths are only stored here. BindUi looks them up later, so this has to
// run before it.
void LMF_GamePlay::Configure(const engine::Json& j) {
    engine::Read(j, "DeactivateOnStart", DeactivateOnStart);
    engine::Read(j, "RandomSpawn", RandomSpawn);
    engine::Read(j, "EnableStartCounter", EnableStartCounter);
    engine::Read(j, "EnableScoring", EnableScoring);
    engine::Read(j, "EnableSublevelSystem", EnableSublevelSystem);
    engine::Read(j, "TotalSubLevels", TotalSubLevels);
    engine::Read(j, "EnableRewardSystem", EnableRewardSystem);
    // A "GameReward" that is missing or is not an object leaves the current reward untouched.
    if (auto it = j.find("GameReward"); it != j.end() && it->is_object()) GameReward.ReadFrom(*it);
    engine::Read(j, "GameWinDelay", GameWinDelay);
    engine::Read(j, "GameLooseDelay", GameLooseDelay);
    engine::Read(j, "EnableReviveSystem", EnableReviveSystem);
    engine::Read(j, "ReviveCountdown", ReviveCountdown);
    std::string placement;
    // An unknown name leaves RevivePlacement as it was, which is why the warning can print the
    // value that stays in force.
    if (engine::Read(j, "RevivePlacement", placement)) {
        if (auto p = TovaniInteractive::Shared::Parse<TovaniInteractive::Shared::PlacementNames>(placement))
            RevivePlacement = *p;
        else Warn("unknown RevivePlacement '" + placement + "'; keeping " + std::string(ToString(RevivePlacement)));
    }
    std::string grid;
    // Only the template is loaded here. CreateGridManager makes the instances from it, and without
    // a template it logs an error and creates none.
    if (engine::Read(j, "gridManager", grid)) {
        gridManager = engine::Resources::LoadTemplate(grid);
        if (!gridManager) Warn("no arena manager template at " + grid);
    }
    ui_.Configure(j);
    engine::Read(j, "Players", playerPaths_);
    engine::Read(j, "SpawnPoints", spawnPointPaths_);
    controls_.Configure(j, kType);
}

engine::GameObject* LMF_GamePlay::FindPath(const std::string& path) const {
    // An empty path names nothing here, not the screen itself.
    return path.empty() ? nullptr : gameObject().FindChildPath(path);
}

void LMF_GamePlay::BindUi() {
    ui_.Bind(*this, kUiFields, Warn);
    // Emptied first, so that binding again replaces the entries instead of doubling them.
    Players.clear();
    for (const std::string& path : playerPaths_) {
        PlayerAttributes player;
        player.PlayerObject = FindPath(path);
        if (!player.PlayerObject) Warn("no player object at " + path);
        // The entry is added even when its object is missing, so indexes in Players keep matching
        // playerPaths_: with the second of three paths wrong, the third player is still at index
        // 2.
        Players.push_back(player);
    }
    SpawnPoints.clear();
    for (const std::string& path : spawnPointPaths_) {
        engine::GameObject* point = FindPath(path);
        // Missing points are left out, unlike players, so this list holds no empty entries but may
        // be shorter than spawnPointPaths_. With the second of three paths wrong, the third point
        // moves to index 1.
        if (point) SpawnPoints.emplace_back(point);
        else Warn("no spawn point at " + path);
    }
}

void LMF_GamePlay::BindControls() {
    controls_.Bind(gameObject(), this, [this](const std::string& name) -> ButtonBindings::Action {
        if (Action action = ActionNamed(name)) return [this, action] { action(*this); };
        // "Show:<path>" and "Hide:<path>" switch an object of the screen on or off.
        const bool show = name.starts_with("Show:");
        // Neither an operation nor a switch: the empty action tells controls_ that the name has no
        // meaning here.
        if (!show && !name.starts_with("Hide:")) return {};
        // Both prefixes are five characters long, so "Show:Panel/Hint" leaves "Panel/Hint". A bare
        // "Show:" leaves an empty path, which FindPath answers with null, and the warning below
        // follows.
        engine::Ref<engine::GameObject> target = FindPath(name.substr(5));
        if (!target) {
            Warn(name + ": nothing there");
            return {};
        }
        // The target is found once, at binding, but its reference is resolved at each press; when
        // that yields null, the press does nothing.
        return [target, show] {
            if (engine::GameObject* t = target.get()) t->SetActive(show);
        };
    });
}
