/*
 * Registers Animator by name; RegisterPlatformComponents calls this with the other areas.
 */
#include "platform/animation/Animator.h"
#include "platform/resources/ComponentTypes.h"

namespace engine {

void RegisterAnimationComponents() { ComponentTypes::Register<Animator>("Animator"); }

}  // namespace engine
