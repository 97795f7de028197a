#pragma once

#include <vector>

#include "platform/render/Gl.h"

namespace engine::render {

/// A unit primitive on the GPU, drawn as plain triangles with position and normal per vertex.
/// Box: the cube -0.5..0.5. Cylinder: radius 0.5, height 1 along y. Sphere: radius 0.5.
/// Cone: base of radius 0.5 at y 0.5, point at y -0.5. Ring: a band of outer radius 0.5 and
/// inner radius 0.35 (0.7 of it), height 1 along y. (A capsule is drawn as a cylinder and two
/// spheres.)
class ShapeMesh {
public:
    enum class Kind { Box, Cylinder, Sphere, Cone, Ring };

    ShapeMesh() = default;
    ShapeMesh(const ShapeMesh&) = delete;
    ShapeMesh& operator=(const ShapeMesh&) = delete;
    ~ShapeMesh();

    /// Builds the triangles of `kind` and uploads them; needs a current context.
    void Build(Kind kind);
    void Draw() const;

private:
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLsizei vertexCount_ = 0;
};

}  // namespace engine::render
