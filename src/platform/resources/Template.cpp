/*
 * Parses a JSON object tree into a flat node list and measures the box its renderers fill.
 * FromJson runs ParseNode, which recurses through the children, and calls Measure only when the
 * whole tree was accepted. Parents come before their children in nodes_, and Measure relies on
 * that to work out the transforms in a single pass.
 */
#include "platform/resources/Template.h"

#include <algorithm>
#include <cfloat>

#include "platform/render_model/Renderer.h"
#include "platform/resources/AuthoredValues.h"

namespace engine {
namespace {
// Sane ranges of a node's authored values (world units, degrees).
constexpr AuthoredValues::Range kLayers{0, 31};
constexpr AuthoredValues::Range kPositions{-10000, 10000};
constexpr AuthoredValues::Range kAngles{-3600, 3600};
// Zero and negative scales are allowed; Measure takes the minimum and maximum over all corners, so
// a mirrored node still gives a positive size.
constexpr AuthoredValues::Range kScales{-1000, 1000};
}  // namespace

std::optional<Template> Template::FromJson(const Json& j, std::string path, std::string* error) {
    Template t;
    t.path_ = std::move(path);
    // path_ is set before this call because error texts start with it. On failure the half-filled
    // node list goes away with t.
    if (!t.ParseNode(j, error)) return std::nullopt;
    t.Measure();
    return t;
}

bool Template::ParseNode(const Json& j, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path_ + ": " + why;
        return false;
    };
    if (!j.is_object()) return fail("an object is expected");
    Node n;
    if (!Read(j, "name", n.name)) return fail("member \"name\" is missing");
    Read(j, "tag", n.tag);
    AuthoredValues::Read(j, "layer", n.layer, kLayers);
    Read(j, "active", n.active);
    AuthoredValues::Read(j, "position", n.position, kPositions);
    Vector3 euler;
    if (AuthoredValues::Read(j, "rotation", euler, kAngles)) n.rotation = Quaternion::Euler(euler);
    AuthoredValues::Read(j, "scale", n.scale, kScales);
    if (auto cs = j.find("components"); cs != j.end()) {
        if (!cs->is_array()) return fail("\"components\" must be an array");
        for (const auto& c : *cs) {
            std::string type;
            if (!c.is_object() || !Read(c, "type", type)) return fail("a component without \"type\"");
            const AuthoredValues::Scope scope(type);
            auto factory = ComponentTypes::Prototype(type, c);
            if (!factory) return fail("unknown component type \"" + type + "\"");
            n.components.push_back(std::move(factory));
            // Only the first component that proves to be a Renderer sets the node's size; later
            // ones are still added as components.
            if (type == "Renderer" && !n.hasRenderer) {
                // Measured from a copy of the prototype, so its values are read (and warned about) once.
                const std::shared_ptr<Component> made = n.components.back()();
                if (const auto* r = dynamic_cast<const Renderer*>(made.get())) {
                    n.hasRenderer = true;
                    n.rendererSize = r->size;
                    n.rendererCenter = r->center;
                }
            }
        }
    }
    // The node is kept by index, not by reference, because parsing children grows nodes_ and may
    // move its elements.
    const std::size_t self = nodes_.size();
    nodes_.push_back(std::move(n));
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) return fail("\"children\" must be an array");
        for (const auto& c : *ch) {
            // The child lands at this index because ParseNode adds a node before its children. A
            // root with children A and B, where A has a child A1, is stored as root 0, A 1, A1 2,
            // B 3, and the root's children are {1, 3}.
            const std::size_t index = nodes_.size();
            // The error already describes the deepest failing node, so it is passed up unchanged.
            if (!ParseNode(c, error)) return false;
            nodes_[index].parent = self;
            nodes_[self].children.push_back(index);
        }
    }
    return true;
}

void Template::Measure() {
    // Each node's transform relative to the root's position (root rotation and scale kept).
    struct Frame {
        Vector3 origin;
        Quaternion rotation;
        Vector3 scale;
    };
    std::vector<Frame> frames(nodes_.size());
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        if (n.parent == SIZE_MAX) {
            frames[i] = {Vector3::Zero(), n.rotation, n.scale};
            continue;
        }
        const Frame& p = frames[n.parent];
        // The offset is scaled by the parent, then rotated, then added: with an unrotated parent
        // at the origin and scale 3, a child at x = 2 lands at x = 6.
        frames[i] = {p.origin + p.rotation * Vector3::Scale(p.scale, n.position), p.rotation * n.rotation,
                     Vector3::Scale(p.scale, n.scale)};
    }
    Vector3 lo{FLT_MAX, FLT_MAX, FLT_MAX}, hi{-FLT_MAX, -FLT_MAX, -FLT_MAX};
    bool any = false;
    auto include = [&](std::size_t i) {
        const Node& n = nodes_[i];
        const Frame& f = frames[i];
        // Bits 0, 1 and 2 of the corner number choose the x, y and z side, so corner 5 is +x, -y,
        // +z. All eight are needed because rotation can make any of them the outermost: a 2 x 1 x
        // 1 box turned 90 degrees about z measures 1 x 2 x 1.
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{n.rendererCenter.x + n.rendererSize.x * ((corner & 1) ? 0.5f : -0.5f),
                                n.rendererCenter.y + n.rendererSize.y * ((corner & 2) ? 0.5f : -0.5f),
                                n.rendererCenter.z + n.rendererSize.z * ((corner & 4) ? 0.5f : -0.5f)};
            const Vector3 w = f.origin + f.rotation * Vector3::Scale(f.scale, local);
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
        any = true;
    };
    // A renderer on the root alone decides the size, even if children reach beyond it.
    if (nodes_.front().hasRenderer) {
        include(0);
    } else {
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            if (nodes_[i].hasRenderer) include(i);
    }
    // Without a renderer lo and hi still hold their starting extremes, whose difference would be
    // meaningless.
    bounds_ = any ? hi - lo : Vector3::Zero();
}

}  // namespace engine
