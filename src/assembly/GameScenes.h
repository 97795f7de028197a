#pragma once

namespace engine {
class World;
}

/// The game's scenes, by the names of their Scenes values: "SplashScreen" (the opening: the
/// sound controller, which lives on across scene loads, and the title, then a fade into the
/// gameplay scene), "LoadingScreen" (a loading bar for games that route
/// through it; nothing in this game opens it) and "GamePlay" (GamePlayScene).
class GameScenes {
public:
    static constexpr const char* kSplash = "SplashScreen";
    static constexpr const char* kLoading = "LoadingScreen";

    /// Registers the three scenes with the world's SceneManager.
    static void Register(engine::World& world);
};
