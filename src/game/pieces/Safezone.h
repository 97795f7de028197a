#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"
#include "platform/render_model/Material.h"

namespace engine {
class NavMeshObstacle;
class Renderer;
}  // namespace engine

/// A safe zone: free or taken. A taken zone is a navigation obstacle, so other characters path
/// around it; its blocking child 0 shows while a computer runner occupies it. When the template
/// gives a "takenMaterial", the zone wears it while taken (by anyone) and its own material while
/// free, so a free zone reads at a glance.
class Safezone : public engine::Component {
public:
    bool IsFree() const { return isFree; }
    void SetIsFree(bool value);
    /// Takes the zone without showing the blocking child (the player's runner hides here).
    void IsFreeFalseOnly();

    engine::Ref<engine::GameObject> col;
    /// The look of a taken zone; used only when the template names one.
    engine::Material takenMaterial;

    void Configure(const engine::Json& j);

protected:
    void Start() override { Resolve(); }

private:
    /// Child 0 and the own obstacle, looked up on the first frame or at the first use.
    void Resolve();
    void SetObstacle(bool enabled);
    void ShowLook();

    bool isFree = true;
    bool resolved = false;
    engine::NavMeshObstacle* obstacle = nullptr;
    engine::Renderer* rend = nullptr;
    engine::Material freeMaterial;
    bool hasTakenMaterial = false;
};
