#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/ShapeMesh.h"

namespace engine::render {

/// The low-poly characters, made of the renderer's primitives. A figure fills the unit box
/// (x right, y up, z forward, each -0.5 to 0.5) that the Renderer's size and centre place; its
/// arms and legs swing with the running stride.
struct Figure {
    enum class Tint {
        Body,   ///< the material's colour
        Shade,  ///< the material's colour, darker (trousers, arms)
        Skin,
        Dark,    ///< eyes, brows, moustache
        Accent,  ///< the variant's hat, hair or bag: a lighter, warmer tone of the material
    };
    struct Part {
        ShapeMesh::Kind mesh;
        glm::vec3 offset;  ///< centre in the unit box
        glm::vec3 size;    ///< extent in the unit box
        Tint tint;
        /// Swing with the stride: +1 or -1 (opposite sides), 0 for parts that do not swing.
        float swing = 0;
        glm::vec3 pivot{0};  ///< where a swinging part turns (hip, shoulder), in the unit box
    };

    /// The runner's parts for variant 0 to 4 (cap, spiky hair, headband, backpack, bobble hat).
    static std::vector<Part> Runner(int variant);
    /// The Neighbor's parts for variant 0 to 4 (moustache, glasses, beard, side hair, big ears).
    static std::vector<Part> Neighbor(int variant);
    /// Colour of a tint for a material colour.
    static glm::vec4 Colour(Tint tint, glm::vec4 body);
};

}  // namespace engine::render
