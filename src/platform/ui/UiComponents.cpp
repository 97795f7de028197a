#include "platform/resources/ComponentTypes.h"

namespace engine {

void RegisterUiComponents() {}

}  // namespace engine
