/*
 * Turns five shape kinds into triangle lists on the CPU and keeps the result in GL buffers. Build
 * picks one generator, whose Push calls append six floats per vertex, then uploads the list and
 * records its layout in a vertex array. Draw relies on that layout and on the stored vertex count,
 * so Build has to run first. There is no index buffer: corners shared by triangles are repeated,
 * which lets each face carry its own normals.
 */
#include "platform/render/ShapeMesh.h"

#include <cmath>
#include <numbers>

namespace engine::render {
namespace {

/// Interleaved position (x, y, z) and normal (x, y, z).
using Vertices = std::vector<float>;

// Build divides the list's size by 6 and uses a stride of 6 floats, so a change to this layout has
// to be made there too.
void Push(Vertices& v, float px, float py, float pz, float nx, float ny, float nz) {
    v.insert(v.end(), {px, py, pz, nx, ny, nz});
}

Vertices Box() {
    Vertices v;
    // Each face: normal axis n, and two in-plane axes u, w with u x w = n.
    const float faces[6][9] = {
        {1, 0, 0, 0, 1, 0, 0, 0, 1},  {-1, 0, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0},
        {0, -1, 0, 1, 0, 0, 0, 0, 1}, {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, 0, 1, 0, 1, 0, 0},
    };
    // Two triangles as signs along u and w, counter-clockwise seen from outside. On the first face
    // the corner (1, -1) gives 0.5 * (1, 1, -1), the point (0.5, 0.5, -0.5).
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& f : faces) {
        for (const auto& c : corners) {
            const float px = 0.5f * (f[0] + c[0] * f[3] + c[1] * f[6]);
            const float py = 0.5f * (f[1] + c[0] * f[4] + c[1] * f[7]);
            const float pz = 0.5f * (f[2] + c[0] * f[5] + c[1] * f[8]);
            Push(v, px, py, pz, f[0], f[1], f[2]);
        }
    }
    return v;
}

// Each of the 40 segments adds six side vertices and three per cap, 480 in total. Rim points are
// repeated for side and cap because their normals differ, which keeps the edge sharp.
Vertices Cylinder() {
    constexpr int kSegments = 40;
    Vertices v;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
        const float a1 = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSegments;
        const float x0 = std::cos(a0), z0 = std::sin(a0), x1 = std::cos(a1), z1 = std::sin(a1);
        // Side.
        Push(v, 0.5f * x0, -0.5f, 0.5f * z0, x0, 0, z0);
        Push(v, 0.5f * x1, 0.5f, 0.5f * z1, x1, 0, z1);
        Push(v, 0.5f * x1, -0.5f, 0.5f * z1, x1, 0, z1);
        Push(v, 0.5f * x0, -0.5f, 0.5f * z0, x0, 0, z0);
        Push(v, 0.5f * x0, 0.5f, 0.5f * z0, x0, 0, z0);
        Push(v, 0.5f * x1, 0.5f, 0.5f * z1, x1, 0, z1);
        // Caps.
        Push(v, 0, 0.5f, 0, 0, 1, 0);
        Push(v, 0.5f * x1, 0.5f, 0.5f * z1, 0, 1, 0);
        Push(v, 0.5f * x0, 0.5f, 0.5f * z0, 0, 1, 0);
        Push(v, 0, -0.5f, 0, 0, -1, 0);
        Push(v, 0.5f * x0, -0.5f, 0.5f * z0, 0, -1, 0);
        Push(v, 0.5f * x1, -0.5f, 0.5f * z1, 0, -1, 0);
    }
    return v;
}

/// Point i of a unit circle cut into `kRoundSegments`: (cos, sin).
constexpr int kRoundSegments = 40;
// i may equal kRoundSegments, which comes back to point 0 up to rounding and so closes the shape.
void Around(int i, float& x, float& z) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kRoundSegments;
    x = std::cos(a);
    z = std::sin(a);
}

Vertices Cone() {
    Vertices v;
    // The slant normal of a cone of radius 0.5 and height 1 leans 0.5 / 1 towards the point.
    const float lean = 0.5f, norm = 1 / std::sqrt(1 + lean * lean);
    for (int i = 0; i < kRoundSegments; ++i) {
        float x0, z0, x1, z1;
        Around(i, x0, z0);
        Around(i + 1, x1, z1);
        // The point has no single normal, so each segment uses the mean of its two rim directions
        // there. The y part is negative because the slant faces down: norm is about 0.894, so y is
        // about -0.447.
        Push(v, 0, -0.5f, 0, 0.5f * (x0 + x1) * norm, -lean * norm, 0.5f * (z0 + z1) * norm);
        Push(v, 0.5f * x0, 0.5f, 0.5f * z0, x0 * norm, -lean * norm, z0 * norm);
        Push(v, 0.5f * x1, 0.5f, 0.5f * z1, x1 * norm, -lean * norm, z1 * norm);
        Push(v, 0, 0.5f, 0, 0, 1, 0);
        Push(v, 0.5f * x1, 0.5f, 0.5f * z1, 0, 1, 0);
        Push(v, 0.5f * x0, 0.5f, 0.5f * z0, 0, 1, 0);
    }
    return v;
}

Vertices Ring() {
    constexpr float kInner = 0.35f, kOuter = 0.5f;
    Vertices v;
    for (int i = 0; i < kRoundSegments; ++i) {
        float x0, z0, x1, z1;
        Around(i, x0, z0);
        Around(i + 1, x1, z1);
        for (float y : {0.5f, -0.5f}) {  // top and bottom faces
            const float n = y > 0 ? 1.0f : -1.0f;
            Push(v, kInner * x0, y, kInner * z0, 0, n, 0);
            Push(v, kOuter * x0, y, kOuter * z0, 0, n, 0);
            Push(v, kOuter * x1, y, kOuter * z1, 0, n, 0);
            Push(v, kInner * x0, y, kInner * z0, 0, n, 0);
            Push(v, kOuter * x1, y, kOuter * z1, 0, n, 0);
            Push(v, kInner * x1, y, kInner * z1, 0, n, 0);
        }
        for (float r : {kOuter, kInner}) {  // outer and inner walls
            // Outer normals point away from the axis, inner ones towards it. The exact comparison
            // works because r is a copy of kOuter.
            const float n = r == kOuter ? 1.0f : -1.0f;
            Push(v, r * x0, -0.5f, r * z0, n * x0, 0, n * z0);
            Push(v, r * x1, 0.5f, r * z1, n * x1, 0, n * z1);
            Push(v, r * x1, -0.5f, r * z1, n * x1, 0, n * z1);
            Push(v, r * x0, -0.5f, r * z0, n * x0, 0, n * z0);
            Push(v, r * x0, 0.5f, r * z0, n * x0, 0, n * z0);
            Push(v, r * x1, 0.5f, r * z1, n * x1, 0, n * z1);
        }
    }
    return v;
}

// Rings run from the top pole (0) to the bottom pole (18). Next to a pole one side of the quad
// shrinks to a point, so one of its two triangles has practically no area.
Vertices Sphere() {
    constexpr int kRings = 18, kSegments = 36;
    Vertices v;
    auto point = [](int ring, int seg, float out[3]) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(ring) / kRings;
        const float azimuth = 2 * std::numbers::pi_v<float> * static_cast<float>(seg) / kSegments;
        out[0] = std::sin(polar) * std::cos(azimuth);
        out[1] = std::cos(polar);
        out[2] = std::sin(polar) * std::sin(azimuth);
    };
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            float p[4][3];
            point(r, s, p[0]);
            point(r + 1, s, p[1]);
            point(r + 1, s + 1, p[2]);
            point(r, s + 1, p[3]);
            // A point on the unit sphere is its own normal; halved, it is the position at radius
            // 0.5.
            for (int k : {0, 1, 2, 0, 2, 3})
                Push(v, 0.5f * p[k][0], 0.5f * p[k][1], 0.5f * p[k][2], p[k][0], p[k][1], p[k][2]);
        }
    }
    return v;
}

}  // namespace

// A mesh that was not built makes no GL calls here; a built one needs its context still current.
ShapeMesh::~ShapeMesh() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void ShapeMesh::Build(Kind kind) {
    Vertices v;
    switch (kind) {
        case Kind::Box: v = Box(); break;
        case Kind::Cylinder: v = Cylinder(); break;
        case Kind::Sphere: v = Sphere(); break;
        case Kind::Cone: v = Cone(); break;
        case Kind::Ring: v = Ring(); break;
    }
    vertexCount_ = static_cast<GLsizei>(v.size() / 6);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // Bound before the attribute calls, which it records. The buffer must be bound by then as
    // well, since glVertexAttribPointer ties the attribute to the buffer bound at that moment.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
}

// Leaves the vertex array bound; the shader program and its uniforms are the caller's to set
// beforehand.
void ShapeMesh::Draw() const {
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount_);
}

}  // namespace engine::render
