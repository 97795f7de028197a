#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace testsupport {

/// Registers the component types the templates of this test program may name. Each test program
/// links one definition: the engine's tests the platform's types alone
/// (support/PlatformRegistration.cpp), the game's tests every type of the game
/// (support/GameRegistration.cpp). Safe to call again.
void RegisterComponents();

/// A headless world with a fixed seed, made the active world for the duration of a test.
/// Frames default to 1/60 s of real time. Its set-up registers the program's component types.
class HeadlessWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::World& world() { return *world_; }
    void Frames(int n) { world_->RunFrames(n, kFrame); }
    void Seconds(float realSeconds) { world_->RunSeconds(realSeconds, kFrame); }

    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr unsigned kSeed = 12345;

private:
    std::unique_ptr<engine::World> world_;
};

}  // namespace testsupport
