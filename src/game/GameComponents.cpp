/*
 * Registers the components by passing the call on to the platform's registration.
 */
#include "game/GameComponents.h"

#include "platform/resources/ComponentTypes.h"

void RegisterGameComponents() {
    engine::RegisterPlatformComponents();
}
