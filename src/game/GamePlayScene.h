#pragma once

namespace engine {
class World;
}

class GridManager;
class LMF_GamePlay;

/// The gameplay scene: the surroundings tagged "Environment", the main camera that follows the
/// player, the gameplay screen with its flow controller, and the arena manager of the first match.
class GamePlayScene {
public:
    static constexpr const char* kName = "GamePlay";

    /// Registers the scene's builder with the world's SceneManager.
    static void Register(engine::World& world);
    /// Creates the scene's objects in `world`.
    static void Build(engine::World& world);
    /// The arena manager of the loaded scene, or nullptr.
    static GridManager* Arena(engine::World& world);
    /// The gameplay screen's flow controller while the screen is shown, or nullptr.
    static LMF_GamePlay* Screen(engine::World& world);
};
