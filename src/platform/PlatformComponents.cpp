/*
 * Registers the platform's component types by name, three directly and the rest through one
 * function per area. Those functions are declared here by hand, so a new area needs both a
 * declaration and a call.
 */
#include "platform/camera/Camera.h"
#include "platform/input/KeyboardDrag.h"
#include "platform/render_model/Renderer.h"
#include "platform/resources/ComponentTypes.h"

namespace engine {

void RegisterPhysicsComponents();
void RegisterNavigationComponents();
void RegisterUiComponents();
void RegisterAnimationComponents();
void RegisterAudioComponents();

void RegisterPlatformComponents() {
    ComponentTypes::Register<Renderer>("Renderer");
    ComponentTypes::Register<Camera>("Camera");
    ComponentTypes::Register<KeyboardDrag>("KeyboardDrag");
    RegisterPhysicsComponents();
    RegisterNavigationComponents();
    RegisterUiComponents();
    RegisterAnimationComponents();
    RegisterAudioComponents();
}

}  // namespace engine
