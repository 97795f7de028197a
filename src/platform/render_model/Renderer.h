#pragma once

#include "platform/core/Component.h"
#include "platform/json/JsonFields.h"
#include "platform/math/Vector3.h"
#include "platform/render_model/Material.h"

namespace engine {

/// The visible shape of an object: a primitive of a given size and material. The window's
/// renderer draws it; headless it is only data (bounds are what templates are measured by).
class Renderer : public Component {
public:
    /// Runner and Neighbor are low-poly figures built from the primitives, filling the same box
    /// a capsule of that size would: a slim runner and a stocky Neighbor, in five variants each.
    /// Cone: a point at the bottom of its box, the round base at the top (an arrow pointing down).
    /// Ring: a flat band whose inner radius is 0.7 of its outer one (drawn with the box's height).
    enum class Shape { Box, Cylinder, Sphere, Capsule, Runner, Neighbor, Cone, Ring };

    Shape shape = Shape::Box;
    /// Full extent of the shape in the object's local space, before scaling.
    Vector3 size = Vector3::One();
    /// Centre of the shape in the object's local space.
    Vector3 center;
    Material material;
    /// Which of the figure's five looks (hat, hair, backpack...) a Runner or Neighbor wears. [0, 4]
    int variant = 0;
    /// Drawn after everything else and over it, at full brightness: for a marker that nothing on
    /// the arena may hide. Also kept clear of the owner's pose and of the fading of what stands
    /// in front of the camera's focus.
    bool alwaysOnTop = false;

    /// Size of the world-space axis-aligned box around the shape.
    Vector3 BoundsSize() const;
    Vector3 BoundsCenter() const;

    /// Template keys: "shape" (box, cylinder, sphere, capsule, runner, neighbor, cone, ring),
    /// "size", "center", "material" {"name", "color": [r, g, b, a]}, "variant" (figures, 0 to 4),
    /// "alwaysOnTop".
    void Configure(const Json& j);

protected:
    // Keep the world's list of enabled renderers (EnabledComponents<Renderer>), which the
    // window's renderer draws from.
    void OnEnable() override;
    void OnDisable() override;
};

/// Reads a material object {"name", "color": [r, g, b] or [r, g, b, a]}; absent members keep.
void ReadMaterial(const Json& j, Material& out);

}  // namespace engine
