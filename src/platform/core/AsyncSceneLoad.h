#pragma once

#include <string>

namespace engine {

/// A scene load in the background, as SceneManager::LoadSceneAsync hands it out.
///
/// The load advances once a frame (SceneManager's FrameStep): each frame one of the scene's
/// preload steps runs, so progress climbs from 0 to 0.9 over the steps. While
/// `allowSceneActivation` is false the load stops there, at 0.9, with the new scene not built.
/// Once it is allowed, the next frame replaces the open scene with the new one: progress
/// becomes 1 and isDone true.
class AsyncSceneLoad {
public:
    explicit AsyncSceneLoad(std::string scene) : scene_(std::move(scene)) {}

    /// When false the load holds at 0.9; set true to let the new scene replace the open one.
    bool allowSceneActivation = true;

    const std::string& scene() const { return scene_; }
    /// 0 .. 0.9 while preparing, 1 once activated.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    std::size_t stepsRun_ = 0;
};

}  // namespace engine
