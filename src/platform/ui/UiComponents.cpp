#include "platform/resources/ComponentTypes.h"
#include "platform/ui/Text.h"

namespace engine {

void RegisterUiComponents() {
    ComponentTypes::Register<Text>("Text");
}

}  // namespace engine
