#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class NavMeshObstacle;
}

/// A safe zone: free or taken. A taken zone is a navigation obstacle, so other characters path
/// around it; its blocking child 0 shows while a computer runner occupies it.
class Safezone : public engine::Component {
public:
    bool IsFree() const { return isFree; }
    void SetIsFree(bool value);
    /// Takes the zone without showing the blocking child (the player's runner hides here).
    void IsFreeFalseOnly();

    engine::Ref<engine::GameObject> col;

protected:
    void Start() override { Resolve(); }

private:
    /// Child 0 and the own obstacle, looked up on the first frame or at the first use.
    void Resolve();
    void SetObstacle(bool enabled);

    bool isFree = true;
    bool resolved = false;
    engine::NavMeshObstacle* obstacle = nullptr;
};
