/*
 * Fills a Renderer from template JSON, measures its box in world space and keeps it on the world's
 * list of enabled renderers. Fields that are absent or refused by the checks in Configure and
 * ReadMaterial leave the present value alone, so defaults and earlier settings survive.
 */
#include "platform/render_model/Renderer.h"

#include <cmath>

#include "platform/core/EnabledComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {

// The colour is taken whole or not at all: fewer than three entries, or one that is not a number,
// keeps the old one. The name is read before that and stays changed. Three entries set alpha to 1,
// not to its former value.
void ReadMaterial(const Json& j, Material& out) {
    if (!j.is_object()) return;
    Read(j, "name", out.name);
    auto c = j.find("color");
    if (c == j.end() || !c->is_array() || c->size() < 3) return;
    for (const auto& v : *c)
        if (!v.is_number()) return;
    out.r = (*c)[0].get<float>();
    out.g = (*c)[1].get<float>();
    out.b = (*c)[2].get<float>();
    out.a = c->size() > 3 ? (*c)[3].get<float>() : 1.0f;
}

void Renderer::Configure(const Json& j) {
    std::string s;
    // An unknown shape name matches no branch and keeps the current shape.
    if (Read(j, "shape", s)) {
        if (s == "box") shape = Shape::Box;
        else if (s == "cylinder") shape = Shape::Cylinder;
        else if (s == "sphere") shape = Shape::Sphere;
        else if (s == "capsule") shape = Shape::Capsule;
        else if (s == "runner") shape = Shape::Runner;
        else if (s == "neighbor") shape = Shape::Neighbor;
        else if (s == "cone") shape = Shape::Cone;
        else if (s == "ring") shape = Shape::Ring;
    }
    // Read into a copy, so that a number outside 0 to 4 never reaches the field.
    int v = variant;
    if (Read(j, "variant", v) && v >= 0 && v <= 4) variant = v;
    Read(j, "alwaysOnTop", alwaysOnTop);
    // Metres; the arena's cells are measured from renderers, so a size also bounds its layout.
    AuthoredValues::Read(j, "size", size, {0, 100});
    AuthoredValues::Read(j, "center", center, {-1000, 1000});
    if (auto m = j.find("material"); m != j.end()) ReadMaterial(*m, material);
}

// Rotates the three half edges and adds up their absolute parts on each world axis. A 2x1x4 box
// turned 90 degrees about y has half edges 1, 0.5 and 2; the z edge now lies along x, giving
// 4x1x2.
Vector3 Renderer::BoundsSize() const {
    const GameObject& o = gameObject();
    const Vector3 half = Vector3::Scale(size, o.lossyScale()) * 0.5f;
    const Quaternion q = o.rotation();
    // Extent of a rotated box along each world axis.
    const Vector3 ax = q * Vector3{half.x, 0, 0};
    const Vector3 ay = q * Vector3{0, half.y, 0};
    const Vector3 az = q * Vector3{0, 0, half.z};
    return Vector3{std::abs(ax.x) + std::abs(ay.x) + std::abs(az.x), std::abs(ax.y) + std::abs(ay.y) + std::abs(az.y),
                   std::abs(ax.z) + std::abs(ay.z) + std::abs(az.z)} *
           2.0f;
}

void Renderer::OnEnable() { world().Service<EnabledComponents<Renderer>>().Join(*this); }

void Renderer::OnDisable() {
    // The list is looked up and may be null; then there is nothing to leave.
    if (auto* list = world().FindService<EnabledComponents<Renderer>>()) list->Leave(*this);
}

Vector3 Renderer::BoundsCenter() const { return gameObject().TransformPoint(center); }

}  // namespace engine
