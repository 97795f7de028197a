#pragma once

#include <functional>

#include "platform/core/World.h"
#include "platform/web/WebClient.h"

namespace testsupport {

/// Runs frames of 1/60 s until `done` holds, letting the world's web client wait for network
/// activity (at most 20 ms) before each frame so the loop does not spin. Returns whether `done`
/// held before `maxFrames`; the bound only stops a broken test, it is not a time limit.
inline bool FramesUntil(engine::World& world, const std::function<bool()>& done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (auto* web = world.FindService<engine::WebClient>()) web->WaitForActivity(20);
        world.Frame(1.0f / 60.0f);
    }
    return done();
}

}  // namespace testsupport
