#pragma once

namespace engine {
class World;
}

/// The process-wide objects of the opening scene: the ad layer (Adweave, which keeps itself
/// across scene loads) and the project bootstrap (LMF_Initializer, kept too, so its requests
/// outlive the first scene load). The bootstrap starts on the next frame; it fetches the
/// project record and then starts the ad layer.
struct StartupObjects {
    static void Create(engine::World& world);
};
