/*
 * Turns the taps and slider moves of the custom match panel into the arguments of
 * GridManager::CustomGame. Configure only stores widget paths; Awake resolves them and attaches
 * the listeners, so Configure has to run first, and OnDestroy detaches them again. Side and
 * difficulty live in fields that the buttons change, while runner count and map size are read from
 * the sliders when the match starts.
 */
#include "game/GameSelection.h"

#include <cmath>

#include "framework/LMF_InterfaceController.h"
#include "framework/LMF_SFXController.h"
#include "game/GameManager.h"
#include "game/GridManager.h"
#include "platform/ui/WidgetRefs.h"

using engine::SetText;

namespace {

constexpr const char* kType = "GameSelection";

// Gives null for an empty path, an unresolved one or an object without a W, so the users of the
// widget members test them first.
template <class W>
W* WidgetAt(engine::GameObject& root, const std::string& path) {
    if (path.empty()) return nullptr;
    engine::GameObject* o = ResolvePath(root, path, kType);
    return o ? o->GetComponent<W>() : nullptr;
}

// Appends to `out` and drops entries that are not strings, which moves later ones up: ["a", 5,
// "b"] leaves b as the second button.
void ReadPaths(const engine::Json& j, const char* key, std::vector<std::string>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array()) return;
    for (const auto& p : *it)
        if (p.is_string()) out.push_back(p.get<std::string>());
}

}  // namespace

std::string GameSelection::MapSizeName(float value) {
    static const char* const kNames[] = {"Small", "Medium", "Large", "Huge", "Jumbo"};
    // Whole numbers this small are exact in a float, so == is enough: 2 gives "Medium", 2.5 gives
    // the empty string.
    for (int i = 1; i <= 5; ++i)
        if (value == static_cast<float>(i)) return kNames[i - 1];
    return {};
}

void GameSelection::Configure(const engine::Json& j) {
    engine::Read(j, "mapSizeSlider", mapSliderPath_);
    engine::Read(j, "runnerCountSlider", runnerSliderPath_);
    engine::Read(j, "mapSizeTxt", mapTextPath_);
    engine::Read(j, "runnterCountTxt", runnerTextPath_);
    ReadPaths(j, "playerTypeButton", playerTypePaths_);
    ReadPaths(j, "difficultyButton", difficultyPaths_);
    bindings_.Configure(j, kType);
}

void GameSelection::Awake() {
    engine::GameObject& root = gameObject();
    mapSizeSlider = WidgetAt<engine::Slider>(root, mapSliderPath_);
    runnerCountSlider = WidgetAt<engine::Slider>(root, runnerSliderPath_);
    mapSizeTxt = WidgetAt<engine::Text>(root, mapTextPath_);
    runnterCountTxt = WidgetAt<engine::Text>(root, runnerTextPath_);
    // Each path gets an entry even when nothing resolves, so that index i keeps standing for
    // choice i + 1 in Highlight.
    for (const std::string& p : playerTypePaths_) playerTypeButton.emplace_back(ResolvePath(root, p, kType));
    for (const std::string& p : difficultyPaths_) difficultyButton.emplace_back(ResolvePath(root, p, kType));
    // The lambdas capture `this`, which also serves as the key by which OnDestroy removes them; a
    // listener left behind would call a destroyed panel.
    if (engine::Slider* s = mapSizeSlider.get()) s->AddListener(this, [this](float) { MapSizeChanged(); });
    if (engine::Slider* s = runnerCountSlider.get()) s->AddListener(this, [this](float) { RunnerAmount(); });
    bindings_.Bind(root, this, [this](const std::string& name) { return ActionNamed(name); });
}

void GameSelection::OnDestroy() {
    bindings_.Unbind(gameObject(), this);
    if (engine::Slider* s = mapSizeSlider.get()) s->RemoveListener(this);
    if (engine::Slider* s = runnerCountSlider.get()) s->RemoveListener(this);
}

ButtonBindings::Action GameSelection::ActionNamed(const std::string& name) {
    if (name == "PlayCustomGame") return [this] { PlayCustomGame(); };
    if (name == "Back")
        return [] {
            if (LMF_InterfaceController* ui = LMF_InterfaceController::Instance()) ui->BackGameSelectFromCustomGame();
        };
    // Both prefixes share one parser for a single digit. "SelectDifficulty:3" has one character
    // after its prefix, so '3' - '0' makes SelectDifficulty(3). A longer suffix such as "12"
    // matches neither prefix, and a 0 or a letter is refused; both yield an empty action.
    for (const auto& [prefix, select] :
         {std::pair{std::string("SelectPlayerType:"), &GameSelection::SelectPlayerType},
          std::pair{std::string("SelectDifficulty:"), &GameSelection::SelectDifficulty}}) {
        if (!name.starts_with(prefix) || name.size() != prefix.size() + 1) continue;
        const char digit = name.back();
        if (digit < '1' || digit > '9') return {};
        return [this, select = select, value = digit - '0'] { (this->*select)(value); };
    }
    return {};
}

void GameSelection::OnEnable() { Reset(); }

void GameSelection::Reset() {
    if (engine::Slider* s = runnerCountSlider.get()) s->SetValue(1);
    // Written directly, so the texts show the defaults even when a slider is absent.
    SetText(runnterCountTxt, "1");
    SetText(mapSizeTxt, "SMALL");
    if (engine::Slider* s = mapSizeSlider.get()) s->SetValue(1);
    SelectPlayerType(1);
    SelectDifficulty(1);
}

// `chosen` counts from 1: choosing 2 lights the highlight of buttons[1] and puts out the others.
void GameSelection::Highlight(const std::vector<engine::Ref<engine::GameObject>>& buttons, int chosen) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::GameObject* button = buttons[i].get();
        engine::GameObject* highlight = button ? button->GetChild(0) : nullptr;
        if (highlight) highlight->SetActive(chosen == static_cast<int>(i) + 1);
    }
}

void GameSelection::SelectPlayerType(int type) {
    playerType = type == 1 ? PlayerType::Runner : PlayerType::Neighbor;
    Highlight(playerTypeButton, type);
}

// Choice and highlight are settled before the sound checks, so a missing sound controller costs
// nothing but the sound.
void GameSelection::SelectDifficulty(int diff) {
    difficulty = diff;
    Highlight(difficultyButton, diff);
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    if (LMF_SFXController* sfx = LMF_SFXController::Instance()) sfx->PlaySingleSFX(SoundType::ButtonPressed);
}

void GameSelection::RunnerAmount() {
    const engine::Slider* slider = runnerCountSlider.get();
    engine::Text* text = runnterCountTxt.get();
    if (!slider || !text) return;
    // Finds the whole number equal to the slider value: with a maximum of 6, value 3 writes "3",
    // while 3.5 leaves the old text.
    for (int n = 1; static_cast<float>(n) <= slider->maxValue(); ++n) {
        if (slider->value() == static_cast<float>(n)) {
            text->SetText(std::to_string(n));
            return;
        }
    }
}

void GameSelection::MapSizeChanged() {
    const engine::Slider* slider = mapSizeSlider.get();
    engine::Text* text = mapSizeTxt.get();
    if (!slider || !text) return;
    if (std::string name = MapSizeName(slider->value()); !name.empty()) text->SetText(std::move(name));
}

void GameSelection::PlayCustomGame() {
    // A second tap while the first switch still fades would lay out the same arena twice.
    if (LMF_InterfaceController::IsSwitching()) return;
    GridManager* grid = GameManager::Instance().gManager.get();
    // Fractions are cut off, so 3.9 counts as 3; without the slider the value is 1.
    const auto runners = static_cast<int>(runnerCountSlider ? std::trunc(runnerCountSlider->value()) : 1);
    const auto mapSize = static_cast<int>(mapSizeSlider ? std::trunc(mapSizeSlider->value()) : 1);
    if (grid) grid->CustomGame(playerType, difficulty, runners, mapSize);
    if (LMF_InterfaceController* ui = LMF_InterfaceController::Instance()) ui->StartGamePlayFromCustom();
}
