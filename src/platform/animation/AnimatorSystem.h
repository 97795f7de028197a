#pragma once

#include <memory>
#include <vector>

#include "platform/core/WorldService.h"

namespace engine {

class Animator;
class World;

/// Runs every enabled animator once a frame, after the physics steps and before Update, in
/// the order they were first enabled. Animators register themselves when enabled.
class AnimatorSystem : public WorldService {
public:
    static constexpr ServicePhase kPhase = ServicePhase::Animation;

    explicit AnimatorSystem(World& world) : world_(world) {}

    void Add(Animator& animator);
    void FrameStep(float scaledDt) override;

private:
    World& world_;
    std::vector<std::weak_ptr<Animator>> animators_;
};

}  // namespace engine
