#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/ShapeMesh.h"
#include "platform/ui/Color.h"

namespace engine {
class World;
}

namespace engine::render {

/// Draws every active, enabled Renderer of a world through its main camera, lit by one
/// directional light that comes from over the camera's shoulder (upper left of its view), so
/// what the player sees is always lit. Characters with an Animator are posed by its state
/// (ProceduralPose). Opaque shapes first, then see-through ones from far to near, then the
/// always-on-top markers. What stands between the camera and its focus is drawn see-through.
class SceneRenderer {
public:
    /// One frame of the scene as built on the CPU, before anything reaches GL: every mesh part
    /// to draw with its matrices and colour, opaque ones first, see-through ones far to near.
    struct Frame {
        struct Part {
            ShapeMesh::Kind mesh;
            glm::mat4 model;
            glm::mat3 normal;
            glm::vec4 color;
        };
        bool hasCamera = false;
        Color background{0, 0, 0, 1};
        glm::mat4 viewProj{1};
        glm::vec3 toLight{0, 1, 0};
        /// `onTop`: drawn last, unlit and over everything (markers).
        std::vector<Part> opaque, clear, onTop;
    };

    /// Compiles the shaders and uploads the primitives; needs a current GL 3.3 context.
    bool Init();
    /// Clears to the main camera's background and draws; with no main camera clears to black.
    void Draw(World& world, int pixelWidth, int pixelHeight);
    /// The frame's parts for a viewport of `aspect` (width / height). Needs no GL context.
    static Frame Build(World& world, float aspect);
    /// Hands a built frame to GL.
    void Submit(const Frame& frame, int pixelWidth, int pixelHeight);

private:
    GlProgram program_;
    ShapeMesh box_, cylinder_, sphere_;
    ShapeMesh cone_, ring_;
    GLint uViewProj_ = -1, uModel_ = -1, uNormalMatrix_ = -1, uColor_ = -1, uToLight_ = -1, uUnlit_ = -1;
};

}  // namespace engine::render
