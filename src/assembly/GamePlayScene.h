#pragma once

#include "game/PlayerType.h"

namespace engine {
class World;
}

class GridManager;
class LMF_GamePlay;

/// The gameplay scene: the surroundings tagged "Environment", the main camera that follows the
/// player, the arena manager, and every screen after the splash as a panel: the match screen
/// with its flow controller ("GamePlay"), the main menu ("MainMenu", with its settings and exit
/// overlays), the mode selection ("ModeSelection"), the custom setup ("CustomGameSelection")
/// and the character selection ("PlayerSelection"), switched by the panel switcher on
/// "Interface". The scene opens on the main menu.
class GamePlayScene {
public:
    static constexpr const char* kName = "GamePlay";
    /// Panel templates, in the order the scene creates them: the main menu binds buttons of
    /// the mode selection and the switcher finds every panel, both when they are created, so
    /// they come after the panels they reach.
    static constexpr const char* kPanels[] = {"Game/ModeSelection", "Game/CustomGameSelection", "Game/PlayerSelection",
                                              "Game/MainMenu", "Game/Interface"};

    /// Registers the scene's builder with the world's SceneManager.
    static void Register(engine::World& world);
    /// Parses every template the scene is built from into the process's template cache, so
    /// later builds (in this process or in processes forked from it) parse nothing.
    static void PreloadTemplates();
    /// Creates the scene's objects in `world`.
    static void Build(engine::World& world);
    /// The arena manager of the loaded scene, or nullptr.
    static GridManager* Arena(engine::World& world);
    /// The gameplay screen's flow controller while the screen is shown, or nullptr.
    static LMF_GamePlay* Screen(engine::World& world);

    /// Leaves the menus for the match screen at once (no fade) and starts an arcade match on
    /// the current arena manager, as the mode selection's arcade button does. For runs with
    /// nobody at the menus (simulations, tools). False when the scene is not loaded.
    static bool PlayArcade(engine::World& world);
    /// The same for a custom match with the setup panel's values.
    static bool PlayCustom(engine::World& world, PlayerType side, int difficulty, int runners, int mapSize);
    /// Shows the match screen at once and hides the menus, starting nothing. False when the
    /// scene is not loaded.
    static bool ShowMatchScreen(engine::World& world);
};
