#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncSceneLoad.h"
#include "platform/core/WorldService.h"

namespace engine {

class World;

/// Scenes by name. A scene is a builder that creates its objects in the world; loading one
/// destroys every root object not marked to survive scene loads (DontDestroyOnLoad) and then
/// builds the new scene. Reached with `world.Service<SceneManager>()`.
///
/// Background form: LoadSceneAsync prepares a scene over several frames (its preload steps, one
/// a frame: reading the templates the scene is built from) while the open scene keeps running,
/// reports progress, and holds before activation until allowed (see AsyncSceneLoad).
class SceneManager : public WorldService {
public:
    static constexpr ServicePhase kPhase = ServicePhase::SceneLoads;
    using Builder = std::function<void(World&)>;
    using Step = std::function<void()>;
    /// Preparation of a scene with no steps of its own still spans this many frames.
    static constexpr std::size_t kMinimumSteps = 3;

    explicit SceneManager(World& world) : world_(world) {}

    /// Registers (or replaces) the builder of scene `name`, with the steps a background load
    /// runs before it (one a frame; none is fine).
    void Register(const std::string& name, Builder builder, std::vector<Step> preload = {});
    bool Has(const std::string& name) const { return scenes_.count(name) > 0; }
    /// Replaces the current scene's objects with those of scene `name`. The old objects read as
    /// gone at once and leave at the end of the frame. An unknown name is logged and changes nothing.
    bool LoadScene(const std::string& name);
    /// Starts a background load of scene `name`; null (logged) for an unknown name. Only one
    /// background load runs at a time: a second request while one runs is refused (null).
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(const std::string& name);
    /// The background load in progress, or null.
    const std::shared_ptr<AsyncSceneLoad>& pending() const { return pending_; }

    void FrameStep(float dt) override;
    /// Name of the scene loaded last; empty before the first load.
    const std::string& activeScene() const { return active_; }

private:
    World& world_;
    struct Entry {
        Builder build;
        std::vector<Step> preload;
    };
    std::map<std::string, Entry> scenes_;
    std::string active_;
    std::shared_ptr<AsyncSceneLoad> pending_;
};

}  // namespace engine
