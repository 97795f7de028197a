/*
 * Switches the gameplay scene between its root panels. Awake finds the panels by name, binds the
 * buttons to the switch methods and, for the first live switcher, sets the opening panels. The
 * named methods merely choose which panel to hide and which to show; ToggleSceneObjects does the
 * work for them all, through the fader or directly. Configure has to run before Awake, since Awake
 * uses the names and bindings it reads.
 */
#include "framework/LMF_InterfaceController.h"

#include "framework/FadeSystem.h"
#include "framework/LMFSettings.h"
#include "framework/LMF_SFXController.h"
#include "game/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

LMF_InterfaceController* LMF_InterfaceController::Instance() { return Live::Get(); }

void LMF_InterfaceController::Configure(const engine::Json& j) {
    engine::Read(j, "DontOverrideActivation", DontOverrideActivation);
    engine::Read(j, "MainMenu", mainMenuName_);
    engine::Read(j, "GameSelectionM", gameSelectionName_);
    engine::Read(j, "PlayerSelection", playerSelectionName_);
    engine::Read(j, "GamePlay", gamePlayName_);
    engine::Read(j, "CustomGameSelection", customName_);
    bindings_.Configure(j, "LMF_InterfaceController");
}

// Considers only living objects without a parent, so a nested object with the same name is passed
// over. With duplicate root names the first in the world's order wins; with none, the panel stays
// null after a warning.
engine::GameObject* LMF_InterfaceController::Panel(const std::string& name) const {
    for (const auto& o : world().objects())
        if (o->IsAlive() && !o->parent() && o->name() == name) return o.get();
    engine::Log::Warning("LMF_InterfaceController: no panel named " + name);
    return nullptr;
}

void LMF_InterfaceController::ResolvePanels() {
    MainMenu = Panel(mainMenuName_);
    GameSelectionM = Panel(gameSelectionName_);
    PlayerSelection = Panel(playerSelectionName_);
    GamePlay = Panel(gamePlayName_);
    CustomGameSelection = Panel(customName_);
}

void LMF_InterfaceController::Awake() {
    // The lookup is all or nothing: a single panel assigned beforehand turns it off, and the
    // remaining ones then stay as they are.
    if (!MainMenu && !GameSelectionM && !PlayerSelection && !GamePlay && !CustomGameSelection) ResolvePanels();
    // Binding comes before the check for a live switcher, so the buttons of a copy that does not
    // register still work on its own panels.
    bindings_.Bind(gameObject(), this, [this](const std::string& action) -> ButtonBindings::Action {
        if (action == "GameSelection") return [this] { GameSelection(); };
        if (action == "BackMainMenuFromMode") return [this] { BackMainMenuFromMode(); };
        if (action == "StartCustomGame") return [this] { StartCustomGame(); };
        if (action == "BackGameSelectFromCustomGame") return [this] { BackGameSelectFromCustomGame(); };
        if (action == "StartPlayerSelection") return [this] { StartPlayerSelection(); };
        // The suffix names the panel being left, not the destination: both actions end at the main
        // menu.
        if (action == "StartMainMenu:PlayerSelection") return [this] { StartMainMenu(Scenes::PlayerSelection); };
        if (action == "StartMainMenu:GamePlay") return [this] { StartMainMenu(Scenes::GamePlay); };
        return {};
    });
    if (Instance()) return;  // an earlier switcher is live: this one does not register
    // The mode selection and custom setup panels are not touched here, so they open in whatever
    // state the scene gave them.
    if (!DontOverrideActivation) {
        if (engine::GameObject* menu = MainMenu.get()) menu->SetActive(true);
        if (engine::GameObject* players = PlayerSelection.get()) players->SetActive(false);
        if (engine::GameObject* match = GamePlay.get()) match->SetActive(false);
    }
    Live::Held() = this;  // the newest panel switcher is the one the menus reach
}

void LMF_InterfaceController::OnDestroy() { bindings_.Unbind(gameObject(), this); }

void LMF_InterfaceController::ToggleSceneObjects(engine::GameObject* objToHide, engine::GameObject* objToShow) {
    // Reset before the switch, so a time scale changed by the panel being left does not carry over
    // into the next one.
    world().time().timeScale = LMFSettings::GetDefaultTimeScale();
    FadeSystem* fader = FadeSystem::Instance();
    if (LMFSettings::EnableFadeTransition() && fader) {
        fader->LoadScene(objToHide, objToShow);
    } else {
        // Hiding must come before showing: ReloadGamePlay passes the same panel twice, and the
        // opposite order would leave it inactive. Either pointer may be null and is then skipped.
        if (objToHide) objToHide->SetActive(false);
        if (objToShow) objToShow->SetActive(true);
    }
    ButtonPressed();
}

void LMF_InterfaceController::GameSelection() { ToggleSceneObjects(MainMenu.get(), GameSelectionM.get()); }
void LMF_InterfaceController::BackMainMenuFromMode() { ToggleSceneObjects(GameSelectionM.get(), MainMenu.get()); }
void LMF_InterfaceController::StartGamePlay() { ToggleSceneObjects(GameSelectionM.get(), GamePlay.get()); }
void LMF_InterfaceController::StartCustomGame() { ToggleSceneObjects(GameSelectionM.get(), CustomGameSelection.get()); }
void LMF_InterfaceController::BackGameSelectFromCustomGame() {
    ToggleSceneObjects(CustomGameSelection.get(), GameSelectionM.get());
}
void LMF_InterfaceController::StartGamePlayFromCustom() {
    ToggleSceneObjects(CustomGameSelection.get(), GamePlay.get());
}
void LMF_InterfaceController::StartPlayerSelection() { ToggleSceneObjects(MainMenu.get(), PlayerSelection.get()); }

void LMF_InterfaceController::StartMainMenu(Scenes scene) {
    if (scene == Scenes::GamePlay) ToggleSceneObjects(GamePlay.get(), MainMenu.get());
    else if (scene == Scenes::PlayerSelection) ToggleSceneObjects(PlayerSelection.get(), MainMenu.get());
}

void LMF_InterfaceController::ReloadGamePlay() { ToggleSceneObjects(GamePlay.get(), GamePlay.get()); }

void LMF_InterfaceController::ButtonPressed() {
    if (!GameManager::Instance().IsSFXControllerAvailable()) return;
    if (LMF_SFXController* sfx = LMF_SFXController::Instance()) sfx->PlaySingleSFX(SoundType::ButtonPressed);
}

// Without a fader the switch is immediate, so the answer is false.
bool LMF_InterfaceController::IsSwitching() {
    const FadeSystem* fader = FadeSystem::Instance();
    return fader && fader->IsFading();
}
