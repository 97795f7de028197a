#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <numbers>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ProceduralPose.h"
#include "platform/camera/Camera.h"
#include "platform/core/EnabledComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Figure.h"
#include "platform/render_model/Renderer.h"
#include "platform/render_model/SightLine.h"

namespace engine::render {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProj * uModel * vec4(aPosition, 1.0);
}
)";

// Material colours are linear; the default framebuffer is not sRGB, so encode here.
const char* kFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform float uUnlit;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 lit = mix(uColor.rgb * (0.22 + 0.12 * sky + 0.75 * diffuse), uColor.rgb, uUnlit);
    fragColor = vec4(pow(lit, vec3(1.0 / 2.2)), uColor.a);
}
)";

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
glm::quat ToGlm(Quaternion q) { return {q.w, q.x, q.y, q.z}; }

glm::mat4 RigidTransform(const GameObject& o) {
    return glm::translate(glm::mat4(1), ToGlm(o.position())) * glm::mat4_cast(ToGlm(o.rotation()));
}

/// The camera's view-projection: camera right, up and forward become clip x, y and depth.
glm::mat4 ViewProjection(const Camera& cam, float aspect) {
    const GameObject& o = cam.gameObject();
    const glm::mat3 basis = glm::mat3_cast(ToGlm(o.rotation()));  // columns: right, up, forward
    glm::mat4 view(1);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) view[col][row] = basis[row][col];
    view = glm::translate(view, -ToGlm(o.position()));
    const float f = 1.0f / std::tan(glm::radians(cam.fieldOfView) * 0.5f);
    const float n = cam.nearClipPlane, fa = cam.farClipPlane;
    glm::mat4 proj(0);
    proj[0][0] = f / aspect;
    proj[1][1] = f;
    proj[2][2] = (fa + n) / (fa - n);
    proj[2][3] = 1;  // w = depth along forward
    proj[3][2] = -2 * fa * n / (fa - n);
    return proj * view;
}

/// The enabled Animator that poses `r` (the nearest one on its object or above), or nullptr.
const Animator* PosingAnimator(const Renderer& r) {
    const Animator* anim = r.gameObject().GetComponentInParent<Animator>();
    return anim && anim->isActiveAndEnabled() ? anim : nullptr;
}

/// The pose of the character that `r` belongs to (posed by `anim`), as a world-space matrix
/// applied after the object's own transform (identity when no enabled Animator is above it).
glm::mat4 PoseMatrix(const Renderer& r, const Animator* anim) {
    if (r.alwaysOnTop || !anim) return glm::mat4(1);  // a marker stays upright when its owner tips over
    const ProceduralPose pose = ProceduralPose::For(anim);
    const GameObject& body = anim->gameObject();
    const Renderer* own = body.GetComponent<Renderer>();
    const float height = (own ? own : &r)->BoundsSize().y;
    glm::mat4 local = glm::translate(glm::mat4(1), {0, pose.lift * height, 0});
    local = glm::rotate(local, glm::radians(pose.leanDegrees), {1, 0, 0});
    local = glm::rotate(local, glm::radians(pose.swayDegrees), {0, 0, 1});
    local = glm::scale(local, ToGlm(pose.scale));
    const glm::mat4 frame = RigidTransform(body);
    return frame * local * glm::inverse(frame);
}

/// How far a figure's limbs swing now: a full stride while its animator runs, none otherwise.
float StrideSwingDegrees(const Animator* anim) {
    if (!anim || !anim->IsInState("Run")) return 0;
    const float phase = anim->stateTime() / ProceduralPose::kStridePeriod;
    return 35.0f * std::sin(2 * std::numbers::pi_v<float> * phase);
}

/// How see-through what stands between the camera and its focus is drawn.
constexpr float kInFrontAlpha = 0.3f;

bool IsWithin(const GameObject& o, const GameObject* root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

/// The camera's focus as the sight lines see it: its object and the points (feet, middle, head)
/// that what stands in front of it would hide.
struct FocusLines {
    const GameObject* focus = nullptr;
    Vector3 points[3];

    explicit FocusLines(const GameObject* f) : focus(f) {
        if (!focus) return;
        const Renderer* body = focus->GetComponent<Renderer>();
        const Vector3 base = focus->position();
        const float height = body ? body->BoundsSize().y : 1.0f;
        const float at[3] = {0.15f, 0.5f, 0.9f};
        for (int i = 0; i < 3; ++i) points[i] = base + Vector3{0, at[i] * height, 0};
    }
};

/// Whether `r` (its box centred on `centre`) stands between the camera's eye and its focus.
bool InFrontOfFocus(const Renderer& r, Vector3 centre, Vector3 eye, const FocusLines& lines) {
    if (!lines.focus || r.alwaysOnTop || IsWithin(r.gameObject(), lines.focus)) return false;
    const Vector3 half = r.BoundsSize() * 0.5f;
    for (const Vector3& point : lines.points)
        if (BlocksSight(centre, half, eye, point)) return true;
    return false;
}

struct DrawItem {
    const Renderer* renderer;
    const Animator* animator;  ///< the enabled one that poses it, or nullptr
    glm::mat4 model;           ///< object transform with pose, before the shape's centre and size
    float depth;
    float alpha;  ///< the material's, or less when it stands in front of the focus
};

}  // namespace

bool SceneRenderer::Init() {
    if (!program_.Build(kVertex, kFragment)) return false;
    uViewProj_ = program_.Uniform("uViewProj");
    uModel_ = program_.Uniform("uModel");
    uNormalMatrix_ = program_.Uniform("uNormalMatrix");
    uColor_ = program_.Uniform("uColor");
    uToLight_ = program_.Uniform("uToLight");
    uUnlit_ = program_.Uniform("uUnlit");
    box_.Build(ShapeMesh::Kind::Box);
    cone_.Build(ShapeMesh::Kind::Cone);
    ring_.Build(ShapeMesh::Kind::Ring);
    cylinder_.Build(ShapeMesh::Kind::Cylinder);
    sphere_.Build(ShapeMesh::Kind::Sphere);
    return true;
}

void SceneRenderer::Draw(World& world, int pixelWidth, int pixelHeight) {
    const float aspect = pixelHeight > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight) : 1.0f;
    Submit(Build(world, aspect), pixelWidth, pixelHeight);
}

SceneRenderer::Frame SceneRenderer::Build(World& world, float aspect) {
    Frame frame;
    const Camera* cam = Camera::main(world);
    if (!cam) return frame;
    frame.hasCamera = true;
    frame.background = cam->backgroundColor;

    const GameObject& eye = cam->gameObject();
    const Vector3 travel = eye.rotation() * Vector3{0.35f, -0.6f, 1.0f};  // from the upper left
    frame.toLight = -glm::normalize(ToGlm(travel));
    frame.viewProj = ViewProjection(*cam, aspect);
    const glm::vec3 forward = ToGlm(eye.forward());

    const FocusLines lines(cam->focus.get());
    const Vector3 eyeAt = eye.position();
    const std::vector<Renderer*>& renderers = world.Service<EnabledComponents<Renderer>>().items();
    std::vector<DrawItem> opaque, clear, onTop;
    opaque.reserve(renderers.size());
    for (const Renderer* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        const GameObject& o = r->gameObject();
        const Animator* anim = PosingAnimator(*r);
        const glm::mat4 model = PoseMatrix(*r, anim) * RigidTransform(o) *
                                glm::scale(glm::mat4(1), ToGlm(o.lossyScale()));
        const Vector3 centre = r->BoundsCenter();
        const float depth = glm::dot(ToGlm(centre) - ToGlm(eyeAt), forward);
        float alpha = r->material.a;
        if (InFrontOfFocus(*r, centre, eyeAt, lines)) alpha = std::min(alpha, kInFrontAlpha);
        (r->alwaysOnTop ? onTop : alpha < 1 ? clear : opaque).push_back({r, anim, model, depth, alpha});
    }
    std::sort(clear.begin(), clear.end(), [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    auto add = [](std::vector<Frame::Part>& out, ShapeMesh::Kind mesh, const glm::mat4& model, glm::vec4 color) {
        out.push_back({mesh, model, glm::transpose(glm::inverse(glm::mat3(model))), color});
    };
    auto parts = [&](const DrawItem& item, std::vector<Frame::Part>& out) {
        const Renderer& r = *item.renderer;
        const glm::vec4 color{r.material.r, r.material.g, r.material.b, item.alpha};
        const glm::mat4 at = glm::translate(item.model, ToGlm(r.center));
        const glm::vec3 size = ToGlm(r.size);
        switch (r.shape) {
            case Renderer::Shape::Box: add(out, ShapeMesh::Kind::Box, glm::scale(at, size), color); break;
            case Renderer::Shape::Cylinder: add(out, ShapeMesh::Kind::Cylinder, glm::scale(at, size), color); break;
            case Renderer::Shape::Sphere: add(out, ShapeMesh::Kind::Sphere, glm::scale(at, size), color); break;
            case Renderer::Shape::Cone: add(out, ShapeMesh::Kind::Cone, glm::scale(at, size), color); break;
            case Renderer::Shape::Ring: add(out, ShapeMesh::Kind::Ring, glm::scale(at, size), color); break;
            case Renderer::Shape::Capsule: {
                // Hemispheres of the width's radius; the straight part is what height is left.
                const float straight = std::max(size.y - size.x, 0.0f);
                const float cap = std::min(size.x, size.y);
                add(out, ShapeMesh::Kind::Cylinder, glm::scale(at, {size.x, straight, size.z}), color);
                for (float end : {-0.5f, 0.5f})
                    add(out, ShapeMesh::Kind::Sphere,
                        glm::scale(glm::translate(at, {0, end * straight, 0}), {size.x, cap, size.z}), color);
                break;
            }
            case Renderer::Shape::Runner:
            case Renderer::Shape::Neighbor: {
                const auto figure = r.shape == Renderer::Shape::Runner ? Figure::Runner(r.variant)
                                                                       : Figure::Neighbor(r.variant);
                const float swing = StrideSwingDegrees(item.animator);
                for (const Figure::Part& part : figure) {
                    // Sizes in the world's units, so a swinging limb turns without shearing.
                    const glm::vec3 pivot = part.pivot * size, offset = part.offset * size;
                    glm::mat4 m = glm::translate(at, pivot);
                    if (part.swing != 0) m = glm::rotate(m, glm::radians(part.swing * swing), {1, 0, 0});
                    m = glm::scale(glm::translate(m, offset - pivot), part.size * size);
                    add(out, part.mesh, m, Figure::Colour(part.tint, color));
                }
                break;
            }
        }
    };
    frame.opaque.reserve(opaque.size());
    for (const DrawItem& item : opaque) parts(item, frame.opaque);
    // A soft round shadow on the floor under each figure, whatever its pose: drawn first of the
    // see-through parts, so everything see-through stands over it. A figure faded because it
    // stands in front of the focus keeps its shadow.
    auto shadow = [&](const DrawItem& item) {
        const Renderer& r = *item.renderer;
        if (r.shape != Renderer::Shape::Runner && r.shape != Renderer::Shape::Neighbor) return;
        const GameObject& o = r.gameObject();
        const glm::vec3 foot = ToGlm(o.position()) + glm::vec3{0, 0.012f, 0};
        const glm::vec3 size = ToGlm(Vector3::Scale(r.size, o.lossyScale()));
        for (float spread : {1.0f, 0.7f})  // two discs: a lighter rim round a darker core
            add(frame.clear, ShapeMesh::Kind::Cylinder,
                glm::scale(glm::translate(glm::mat4(1), foot),
                           {size.x * spread * 1.15f, 0.004f, size.z * spread * 1.15f}),
                {0, 0, 0, 0.18f});
    };
    for (const DrawItem& item : opaque) shadow(item);
    for (const DrawItem& item : clear)
        if (item.alpha < item.renderer->material.a) shadow(item);
    for (const DrawItem& item : clear) parts(item, frame.clear);
    for (const DrawItem& item : onTop) parts(item, frame.onTop);
    return frame;
}

void SceneRenderer::Submit(const Frame& frame, int pixelWidth, int pixelHeight) {
    glViewport(0, 0, pixelWidth, pixelHeight);
    glClearColor(frame.background.r, frame.background.g, frame.background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.hasCamera || pixelWidth <= 0 || pixelHeight <= 0) return;

    program_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
    glUniform3fv(uToLight_, 1, glm::value_ptr(frame.toLight));
    glUniform1f(uUnlit_, 0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    auto draw = [&](const Frame::Part& p) {
        glUniform4fv(uColor_, 1, glm::value_ptr(p.color));
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, glm::value_ptr(p.model));
        glUniformMatrix3fv(uNormalMatrix_, 1, GL_FALSE, glm::value_ptr(p.normal));
        switch (p.mesh) {
            case ShapeMesh::Kind::Box: box_.Draw(); break;
            case ShapeMesh::Kind::Cylinder: cylinder_.Draw(); break;
            case ShapeMesh::Kind::Sphere: sphere_.Draw(); break;
            case ShapeMesh::Kind::Cone: cone_.Draw(); break;
            case ShapeMesh::Kind::Ring: ring_.Draw(); break;
        }
    };
    for (const Frame::Part& p : frame.opaque) draw(p);
    glDepthMask(GL_FALSE);
    for (const Frame::Part& p : frame.clear) draw(p);
    glDepthMask(GL_TRUE);
    // Markers over everything: a fresh depth buffer keeps their own parts in order.
    glClear(GL_DEPTH_BUFFER_BIT);
    glUniform1f(uUnlit_, 1);
    for (const Frame::Part& p : frame.onTop) draw(p);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace engine::render
