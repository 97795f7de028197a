#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/core/WorldService.h"

namespace engine {

class World;

/// Scenes by name. A scene is a builder that creates its objects in the world; loading one
/// destroys every root object not marked to survive scene loads (DontDestroyOnLoad) and then
/// builds the new scene. Reached with `world.Service<SceneManager>()`.
class SceneManager : public WorldService {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(World& world) : world_(world) {}

    /// Registers (or replaces) the builder of scene `name`.
    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const { return builders_.count(name) > 0; }
    /// Replaces the current scene's objects with those of scene `name`. The old objects read as
    /// gone at once and leave at the end of the frame. An unknown name is logged and changes nothing.
    bool LoadScene(const std::string& name);
    /// Name of the scene loaded last; empty before the first load.
    const std::string& activeScene() const { return active_; }

private:
    World& world_;
    std::map<std::string, Builder> builders_;
    std::string active_;
};

}  // namespace engine
