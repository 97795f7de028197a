#include "platform/resources/ComponentTypes.h"

namespace engine {

void RegisterNavigationComponents() {}

}  // namespace engine
