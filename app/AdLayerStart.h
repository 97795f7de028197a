#pragma once

// The ad layer at start-up: the mediation sandbox configured from resources/sandbox and the
// command line, and the process-wide Adweave object.

namespace CLI {
class App;
}
namespace engine {
class World;
}

/// Adds --ad-fill, --ad-latency and --ad-auto-close (the mediation sandbox's answers).
void AddAdOptions(CLI::App& app);

/// Configures the world's mediation sandbox and creates the "Adweave" object that survives scene
/// loads. Headless, test ads close themselves after a second unless --ad-auto-close says
/// otherwise (nobody is there to close them). The project bootstrap (StartupObjects) calls its
/// Initialize once the project request has ended.
void StartAdLayer(engine::World& world, bool headless);
