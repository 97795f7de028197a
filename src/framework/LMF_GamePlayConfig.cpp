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

struct UiField {
    const char* name;
    std::variant<ObjectField, TextField, ImageField> field;
};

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

const UiField* FieldNamed(std::string_view name) {
    for (const UiField& f : kUiFields)
        if (name == f.name) return &f;
    return nullptr;
}

using Action = std::function<void(LMF_GamePlay&)>;

/// The screen operations a button may be wired to.
Action ActionNamed(std::string_view name) {
    if (name == "ContinueGame") return &LMF_GamePlay::ContinueGame;
    if (name == "PauseGame") return &LMF_GamePlay::PauseGame;
    if (name == "ResumeGame") return &LMF_GamePlay::ResumeGame;
    if (name == "LoadMainMenu") return &LMF_GamePlay::LoadMainMenu;
    if (name == "ReloadGame") return &LMF_GamePlay::ReloadGame;
    if (name == "Revive") return &LMF_GamePlay::Revive;
    return {};
}

void ReadStrings(const engine::Json& j, const char* key, std::vector<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    out.clear();
    for (const auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
}

void Warn(const std::string& message) { engine::Log::Warning("Gameplay screen: " + message); }

}  // namespace

void LMF_GamePlay::Configure(const engine::Json& j) {
    engine::Read(j, "DeactivateOnStart", DeactivateOnStart);
    engine::Read(j, "RandomSpawn", RandomSpawn);
    engine::Read(j, "EnableStartCounter", EnableStartCounter);
    engine::Read(j, "EnableScoring", EnableScoring);
    engine::Read(j, "EnableSublevelSystem", EnableSublevelSystem);
    engine::Read(j, "TotalSubLevels", TotalSubLevels);
    engine::Read(j, "EnableRewardSystem", EnableRewardSystem);
    if (auto it = j.find("GameReward"); it != j.end() && it->is_object()) GameReward.ReadFrom(*it);
    engine::Read(j, "GameWinDelay", GameWinDelay);
    engine::Read(j, "GameLooseDelay", GameLooseDelay);
    engine::Read(j, "EnableReviveSystem", EnableReviveSystem);
    engine::Read(j, "ReviveCountdown", ReviveCountdown);
    std::string placement;
    if (engine::Read(j, "RevivePlacement", placement)) {
        if (auto p = TovaniInteractive::Shared::Parse<TovaniInteractive::Shared::PlacementNames>(placement))
            RevivePlacement = *p;
        else Warn("unknown RevivePlacement '" + placement + "'; keeping " + std::string(ToString(RevivePlacement)));
    }
    std::string grid;
    if (engine::Read(j, "gridManager", grid)) {
        gridManager = engine::Resources::LoadTemplate(grid);
        if (!gridManager) Warn("no arena manager template at " + grid);
    }
    if (auto it = j.find("ui"); it != j.end() && it->is_object())
        for (const auto& [field, path] : it->items())
            if (path.is_string()) uiPaths_.emplace_back(field, path.get<std::string>());
    ReadStrings(j, "Players", playerPaths_);
    ReadStrings(j, "SpawnPoints", spawnPointPaths_);
    if (auto it = j.find("controls"); it != j.end() && it->is_array()) {
        for (const auto& c : *it) {
            Control control;
            if (c.is_object() && engine::Read(c, "button", control.button) && engine::Read(c, "action", control.action))
                controls_.push_back(control);
            else Warn("a control needs \"button\" and \"action\" texts");
        }
    }
}

engine::GameObject* LMF_GamePlay::FindPath(const std::string& path) const {
    engine::GameObject* o = &gameObject();
    std::size_t begin = 0;
    while (o && begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        o = o->FindChild(path.substr(begin, end - begin));
        begin = end + 1;
    }
    return o;
}

void LMF_GamePlay::BindUi() {
    for (const auto& entry : uiPaths_) {
        // Named, not structured bindings: clang 14 (the fuzz build) cannot capture those in a lambda.
        const std::string& name = entry.first;
        const std::string& path = entry.second;
        const UiField* field = FieldNamed(name);
        if (!field) {
            Warn("no UI field named " + name);
            continue;
        }
        engine::GameObject* object = FindPath(path);
        if (!object) {
            Warn(name + ": nothing at " + path);
            continue;
        }
        std::visit(
            [&](auto member) {
                using Target = std::remove_reference_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<Target, engine::Ref<engine::GameObject>>) {
                    this->*member = object;
                } else {
                    using Widget = std::remove_pointer_t<decltype((this->*member).get())>;
                    this->*member = object->GetComponent<Widget>();
                    if (!(this->*member)) Warn(name + ": " + path + " has no widget of the field's kind");
                }
            },
            field->field);
    }
    Players.clear();
    for (const std::string& path : playerPaths_) {
        PlayerAttributes player;
        player.PlayerObject = FindPath(path);
        if (!player.PlayerObject) Warn("no player object at " + path);
        Players.push_back(player);
    }
    SpawnPoints.clear();
    for (const std::string& path : spawnPointPaths_) {
        engine::GameObject* point = FindPath(path);
        if (point) SpawnPoints.emplace_back(point);
        else Warn("no spawn point at " + path);
    }
}

void LMF_GamePlay::BindControls() {
    for (const Control& c : controls_) {
        engine::GameObject* object = FindPath(c.button);
        engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!button) {
            Warn("no button at " + c.button);
            continue;
        }
        Action action = ActionNamed(c.action);
        const bool show = c.action.starts_with("Show:"), hide = c.action.starts_with("Hide:");
        if (!action && (show || hide)) {
            engine::Ref<engine::GameObject> target = FindPath(c.action.substr(5));
            if (!target) {
                Warn(c.action + ": nothing there");
                continue;
            }
            action = [target, show](LMF_GamePlay&) {
                if (engine::GameObject* t = target.get()) t->SetActive(show);
            };
        }
        if (!action) {
            Warn("unknown action " + c.action + " for " + c.button);
            continue;
        }
        button->AddListener(this, [this, action] { action(*this); });
    }
}
