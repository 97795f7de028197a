/*
 * Switches a zone between free and taken, keeping the flag, the obstacle, child 0 and the material
 * in step. Both setters call Resolve first, so they also work before Start has run.
 */
#include "game/pieces/Safezone.h"

#include "platform/navigation/NavMeshObstacle.h"
#include "platform/render_model/Renderer.h"

void Safezone::Configure(const engine::Json& j) {
    if (auto m = j.find("takenMaterial"); m != j.end() && m->is_object()) {
        engine::ReadMaterial(*m, takenMaterial);
        hasTakenMaterial = true;
    }
}

void Safezone::Resolve() {
    // Looks things up once only: a second pass could store the taken material as `freeMaterial`.
    if (resolved) return;
    resolved = true;
    col = gameObject().GetChild(0);
    obstacle = gameObject().GetComponent<engine::NavMeshObstacle>();
    rend = gameObject().GetComponent<engine::Renderer>();
    if (rend) freeMaterial = rend->material;
}

void Safezone::ShowLook() {
    if (hasTakenMaterial && rend && rend->IsAlive()) rend->material = isFree ? freeMaterial : takenMaterial;
}

void Safezone::SetObstacle(bool enabled) {
    if (obstacle && obstacle->IsAlive()) obstacle->SetEnabled(enabled);
}

void Safezone::SetIsFree(bool value) {
    Resolve();
    isFree = value;
    SetObstacle(!value);
    if (col) col->SetActive(!value);
    ShowLook();
}

// Leaves `col` as it is, unlike SetIsFree(false).
void Safezone::IsFreeFalseOnly() {
    Resolve();
    isFree = false;
    SetObstacle(true);
    ShowLook();
}
