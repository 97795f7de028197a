/*
 * Makes RegisterComponents register the game's component types for its tests.
 */
#include "assembly/GameComponents.h"
#include "support/HeadlessWorld.h"

namespace testsupport {

void RegisterComponents() { RegisterGameComponents(); }

}  // namespace testsupport
