/*
 * Makes RegisterComponents register the platform's component types alone, without the game's.
 */
#include "platform/resources/ComponentTypes.h"
#include "support/HeadlessWorld.h"

namespace testsupport {

void RegisterComponents() { engine::RegisterPlatformComponents(); }

}  // namespace testsupport
