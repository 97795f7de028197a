#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/JsonFields.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/resources/ComponentTypes.h"

namespace engine {

/// A named object factory read from resource data: an object tree with its components
/// configured once, instantiated many times (World::Instantiate).
///
/// Data form (every member optional but "name"):
///   { "name": "Tile", "tag": "Tile", "layer": 0, "active": true,
///     "position": [x, y, z], "rotation": [ex, ey, ez] (degrees), "scale": [x, y, z],
///     "components": [ { "type": "Renderer", ...values... }, ... ],
///     "children": [ { ...same form... }, ... ] }
class Template {
public:
    struct Node {
        std::string name;
        std::string tag = "Untagged";
        int layer = 0;
        bool active = true;
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
        std::vector<ComponentFactory> components;
        std::vector<std::size_t> children;  ///< indexes into nodes()
        std::size_t parent = SIZE_MAX;      ///< SIZE_MAX for the root
        bool hasRenderer = false;           ///< the node carries a Renderer of this size
        Vector3 rendererSize;
        Vector3 rendererCenter;
    };

    /// Builds a template; on bad data returns none and sets `error`.
    static std::optional<Template> FromJson(const Json& j, std::string path, std::string* error);

    /// Resource path, e.g. "AIRunners/RunnerA".
    const std::string& path() const { return path_; }
    /// Name of the root object.
    const std::string& name() const { return nodes_.front().name; }
    /// Node 0 is the root.
    const std::vector<Node>& nodes() const { return nodes_; }
    /// World-space size of the root's renderer as laid out by the template (position ignored);
    /// when the root has none, of the box around every renderer of the tree. Zero without any.
    Vector3 BoundsSize() const { return bounds_; }
    /// Whether the root object starts active ("active" of the root's data), e.g. a copy of a
    /// cached template placed hidden.
    void SetRootActive(bool active) { nodes_.front().active = active; }

private:
    bool ParseNode(const Json& j, std::string* error);
    void Measure();

    std::string path_;
    std::vector<Node> nodes_;
    Vector3 bounds_;
};

}  // namespace engine
