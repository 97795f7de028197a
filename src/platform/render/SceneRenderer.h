#pragma once

#include "platform/render/GlProgram.h"
#include "platform/render/ShapeMesh.h"

namespace engine {
class World;
}

namespace engine::render {

/// Draws every active, enabled Renderer of a world through its main camera, lit by one
/// directional light that comes from over the camera's shoulder (upper left of its view), so
/// what the player sees is always lit. Characters with an Animator are posed by its state
/// (ProceduralPose). Opaque shapes first, then see-through ones from far to near.
class SceneRenderer {
public:
    /// Compiles the shaders and uploads the primitives; needs a current GL 3.3 context.
    bool Init();
    /// Clears to the main camera's background and draws; with no main camera clears to black.
    void Draw(World& world, int pixelWidth, int pixelHeight);

private:
    GlProgram program_;
    ShapeMesh box_, cylinder_, sphere_;
    GLint uViewProj_ = -1, uModel_ = -1, uNormalMatrix_ = -1, uColor_ = -1, uToLight_ = -1;
};

}  // namespace engine::render
