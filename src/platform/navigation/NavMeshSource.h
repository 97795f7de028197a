#pragma once

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/WalkableBox.h"

namespace engine {

/// A box whose top face is walkable. NavigationWorld::Bake collects every active and enabled
/// source; places without a source (walls, holes) are not walkable. The box is placed by its
/// object's transform and then taken axis-aligned: its world bounds give the rectangle, its top
/// the height. Changing a source has no effect until the next bake.
class NavMeshSource : public Component {
public:
    NavMeshSource() = default;
    NavMeshSource(const NavMeshSource& other) : Component(other), size(other.size), center(other.center) {}

    /// ["size": [x, y, z]] Full extent in the object's local space before scaling. [Limit: > 0]
    /// Default (1, 1, 1).
    Vector3 size = Vector3::One();
    /// ["center": [x, y, z]] Centre of the box in the object's local space. Default 0.
    Vector3 center;

    /// The top face in world space, from the object's transform now.
    WalkableBox WorldBox() const;

    /// Template keys "size" and "center"; a size that is not positive is logged and ignored.
    void Configure(const Json& j);
};

}  // namespace engine
