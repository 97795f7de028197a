#include "game/pieces/Safezone.h"

#include "platform/navigation/NavMeshObstacle.h"

void Safezone::Resolve() {
    if (resolved) return;
    resolved = true;
    col = gameObject().GetChild(0);
    obstacle = gameObject().GetComponent<engine::NavMeshObstacle>();
}

void Safezone::SetObstacle(bool enabled) {
    if (obstacle && obstacle->IsAlive()) obstacle->SetEnabled(enabled);
}

void Safezone::SetIsFree(bool value) {
    Resolve();
    isFree = value;
    SetObstacle(!value);
    if (col) col->SetActive(!value);
}

void Safezone::IsFreeFalseOnly() {
    Resolve();
    isFree = false;
    SetObstacle(true);
}
