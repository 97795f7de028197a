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

/// Configures the world's mediation sandbox from resources/sandbox/mediation.json and the
/// command line. Headless, test ads close themselves after a second unless --ad-auto-close says
/// otherwise (nobody is there to close them).
void ConfigureTestAds(engine::World& world, bool headless);

/// Creates the "Adweave" object (it survives scene loads) and initialises the ad layer at once.
/// This stands in for the project bootstrap, which creates the object at start and calls
/// Initialize when its project request has ended; a start with the bootstrap does not call it.
void StartAdLayerWithoutBootstrap(engine::World& world);
