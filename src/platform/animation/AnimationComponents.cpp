#include "platform/resources/ComponentTypes.h"

namespace engine {

void RegisterAnimationComponents() {}

}  // namespace engine
