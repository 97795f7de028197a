#pragma once

namespace engine {
class World;
}

class GridManager;

/// The gameplay scene: the surroundings tagged "Environment", the main camera that follows the
/// player, and the arena manager of the first match.
class GamePlayScene {
public:
    static constexpr const char* kName = "GamePlay";

    /// Registers the scene's builder with the world's SceneManager.
    static void Register(engine::World& world);
    /// Creates the scene's objects in `world`.
    static void Build(engine::World& world);
    /// The arena manager of the loaded scene, or nullptr.
    static GridManager* Arena(engine::World& world);
};
