#pragma once

#include <string>

#include "framework/ButtonBindings.h"
#include "framework/FrameworkEnums.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"

/// The panel switcher of the gameplay scene: every switch between the main menu, the mode
/// selection, the character selection, the custom setup and the match goes through
/// ToggleSceneObjects, which sets the default time scale, fades between the panels when
/// fading is on (the switch happens at the end of the fade-out) and plays the click.
///
/// Template form (component "LMF_InterfaceController"): "DontOverrideActivation", and the
/// panels by the names of their root objects: "MainMenu", "GameSelectionM",
/// "PlayerSelection", "GamePlay", "CustomGameSelection"; "controls" for buttons of its own.
/// The panels are looked up when the switcher is created, so the scene creates them first.
class LMF_InterfaceController : public engine::Component {
public:
    /// The live switcher, or null.
    static LMF_InterfaceController* Instance();

    bool DontOverrideActivation = false;
    engine::Ref<engine::GameObject> MainMenu;
    engine::Ref<engine::GameObject> GameSelectionM;
    engine::Ref<engine::GameObject> PlayerSelection;
    engine::Ref<engine::GameObject> GamePlay;
    engine::Ref<engine::GameObject> CustomGameSelection;

    void ToggleSceneObjects(engine::GameObject* objToHide, engine::GameObject* objToShow);
    void GameSelection();
    void BackMainMenuFromMode();
    void StartGamePlay();
    void StartCustomGame();
    void BackGameSelectFromCustomGame();
    void StartGamePlayFromCustom();
    void StartPlayerSelection();
    /// Back to the main menu from the match (GamePlay) or the character selection
    /// (PlayerSelection); any other value does nothing.
    void StartMainMenu(Scenes scene);
    /// Hides and shows the match panel again, which restarts it.
    void ReloadGamePlay();
    void ButtonPressed();

    /// Whether a faded switch is still waiting for the end of its fade-out: a handler that
    /// starts a match ignores a second tap until it is over.
    static bool IsSwitching();

    void Configure(const engine::Json& j);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ResolvePanels();
    engine::GameObject* Panel(const std::string& name) const;

    std::string mainMenuName_ = "MainMenu", gameSelectionName_ = "GameSelection",
                playerSelectionName_ = "PlayerSelection", gamePlayName_ = "GamePlay",
                customName_ = "CustomGameSelection";
    ButtonBindings bindings_;
    using Live = engine::ProcessWide<LMF_InterfaceController>;
};
