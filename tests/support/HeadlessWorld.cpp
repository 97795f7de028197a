/*
 * Creates a fresh active world for each test, after component types, resource root and random seed
 * are in place.
 */
#include "support/HeadlessWorld.h"

#include "platform/resources/Resources.h"

namespace testsupport {

void HeadlessWorld::SetUp() {
    RegisterComponents();
    engine::Resources::SetRoot(TILECHASE_RESOURCES);
    engine::Random::InitState(kSeed);
    world_ = std::make_unique<engine::World>();
    world_->MakeActive();
}

void HeadlessWorld::TearDown() { world_.reset(); }

}  // namespace testsupport
