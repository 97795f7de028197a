#include "platform/camera/Camera.h"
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
    RegisterPhysicsComponents();
    RegisterNavigationComponents();
    RegisterUiComponents();
    RegisterAnimationComponents();
    RegisterAudioComponents();
}

}  // namespace engine
