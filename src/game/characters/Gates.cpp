/*
 * Sets the flag before touching the doors, so a repeated call returns early and leaves their
 * obstacles alone.
 */
#include "game/characters/Gates.h"

#include "game/GridManager.h"
#include "platform/navigation/NavMeshObstacle.h"

void Gates::Open(GridManager& grid) {
    if (grid.OpenGate) return;
    grid.OpenGate = true;
    for (engine::GameObject* door : grid.Door)
        if (door && door->IsAlive())
            if (auto* obstacle = door->GetComponent<engine::NavMeshObstacle>()) obstacle->SetEnabled(false);
}
