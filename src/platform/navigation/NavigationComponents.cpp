/*
 * Ties the navigation component types to their string names, so that one call makes all three
 * known to ComponentTypes.
 */
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/resources/ComponentTypes.h"

namespace engine {

void RegisterNavigationComponents() {
    ComponentTypes::Register<NavMeshSource>("NavMeshSource");
    ComponentTypes::Register<NavMeshAgent>("NavMeshAgent");
    ComponentTypes::Register<NavMeshObstacle>("NavMeshObstacle");
}

}  // namespace engine
