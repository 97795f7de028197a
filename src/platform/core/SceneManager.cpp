#include "platform/core/SceneManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool SceneManager::LoadScene(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return false;
    }
    world_.DestroySceneObjects();
    active_ = name;
    // A copy: the builder may register or replace scenes.
    const Builder build = it->second;
    build(world_);
    return true;
}

}  // namespace engine
