#include "platform/core/World.h"
#include "platform/resources/ComponentTypes.h"

int main() {
    engine::RegisterPlatformComponents();
    engine::World world;
    world.RunFrames(1);
    return 0;
}
