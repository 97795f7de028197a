/*
 * Swaps scenes by name, either at once or over several frames. LoadSceneAsync only records a
 * pending load; FrameStep then runs one preparation step per call, waits for permission to
 * activate, and finishes through the same LoadScene as a direct load.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {

void SceneManager::Register(const std::string& name, Builder builder, std::vector<Step> preload) {
    scenes_[name] = Entry{std::move(builder), std::move(preload)};
}

bool SceneManager::LoadScene(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return false;
    }
    world_.DestroySceneObjects();
    // Set before the build, so the builder already sees the new scene's name.
    active_ = name;
    // A copy: the builder may register or replace scenes.
    const Builder build = it->second.build;
    build(world_);
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    if (!Has(name)) {
        Log::Error("Scene \"" + name + "\" is not registered");
        return nullptr;
    }
    if (pending_) {
        Log::Warning("Scene \"" + name + "\" not loaded: \"" + pending_->scene() + "\" is still loading");
        return nullptr;
    }
    pending_ = std::make_shared<AsyncSceneLoad>(name);
    return pending_;
}

void SceneManager::FrameStep(float /*dt*/) {
    if (!pending_) return;
    // This copy keeps the load alive after pending_ is reset below.
    const std::shared_ptr<AsyncSceneLoad> load = pending_;
    auto it = scenes_.find(load->scene());
    if (it == scenes_.end()) {  // unregistered while loading: nothing left to build
        Log::Error("Scene \"" + load->scene() + "\" was unregistered while it loaded");
        pending_.reset();
        return;
    }
    const std::vector<Step>& steps = it->second.preload;
    // With no steps the total is 3, and progress reads 0.3, 0.6, 0.9; with five steps it rises by
    // 0.18 each.
    const std::size_t total = std::max(steps.size(), kMinimumSteps);
    if (load->stepsRun_ < total) {
        if (load->stepsRun_ < steps.size()) {
            const Step step = steps[load->stepsRun_];  // a copy: a step may register scenes
            step();
        }
        ++load->stepsRun_;
        // Exactly 0.9 once prepared: callers test for it.
        load->progress_ = load->stepsRun_ == total
                              ? 0.9f
                              : 0.9f * static_cast<float>(load->stepsRun_) / static_cast<float>(total);
        return;
    }
    // While held here the load stays pending, so further background requests are refused.
    if (!load->allowSceneActivation) return;
    // Cleared before the build, so the builder may itself start a background load.
    pending_.reset();
    LoadScene(load->scene());
    load->progress_ = 1;
    // Set last, so done means the new scene's builder has returned.
    load->done_ = true;
}

}  // namespace engine
