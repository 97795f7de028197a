#include "platform/resources/ComponentTypes.h"

namespace engine {

void RegisterPhysicsComponents() {}

}  // namespace engine
