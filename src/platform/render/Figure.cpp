/*
 * Builds the low-poly characters as lists of primitives: Runner and Neighbor each start from a
 * body common to their variants and append the parts of the chosen one, while Colour turns a
 * part's tint into a colour. The scene renderer multiplies offset, size and pivot by the
 * renderer's size, so the numbers here are fractions of the figure's box. Nothing is kept between
 * calls; a list depends on the variant alone.
 */
#include "platform/render/Figure.h"

#include <algorithm>

namespace engine::render {

namespace {

using Kind = ShapeMesh::Kind;
using Tint = Figure::Tint;

}  // namespace

std::vector<Figure::Part> Figure::Runner(int variant) {
    // Legs come first, then torso, arms, head and eyes. Each arm swings against the leg on its own
    // side (left leg 1, left arm -1), as in a natural run. A leg centred at -0.34 and 0.32 tall
    // ends at -0.5, the floor of the box; feet must stay there or the figure floats or sinks.
    std::vector<Part> p = {
        {Kind::Box, {-0.2f, -0.34f, 0}, {0.3f, 0.32f, 0.34f}, Tint::Shade, 1, {-0.2f, -0.2f, 0}},
        {Kind::Box, {0.2f, -0.34f, 0}, {0.3f, 0.32f, 0.34f}, Tint::Shade, -1, {0.2f, -0.2f, 0}},
        {Kind::Cylinder, {0, -0.03f, 0}, {0.82f, 0.36f, 0.7f}, Tint::Body},
        {Kind::Box, {-0.5f, -0.02f, 0}, {0.2f, 0.3f, 0.22f}, Tint::Body, -1, {-0.5f, 0.1f, 0}},
        {Kind::Box, {0.5f, -0.02f, 0}, {0.2f, 0.3f, 0.22f}, Tint::Body, 1, {0.5f, 0.1f, 0}},
        {Kind::Sphere, {0, 0.29f, 0}, {0.78f, 0.36f, 0.74f}, Tint::Skin},
        {Kind::Sphere, {-0.15f, 0.32f, 0.33f}, {0.13f, 0.07f, 0.1f}, Tint::Dark},
        {Kind::Sphere, {0.15f, 0.32f, 0.33f}, {0.13f, 0.07f, 0.1f}, Tint::Dark},
    };
    // Out-of-range variants take the nearest end: -3 gives the cap, 9 the bobble hat, so default
    // is reached by 4 only.
    switch (std::clamp(variant, 0, 4)) {
        case 0:  // cap with a visor
            p.push_back({Kind::Cylinder, {0, 0.44f, 0}, {0.8f, 0.08f, 0.76f}, Tint::Accent});
            p.push_back({Kind::Box, {0, 0.42f, 0.42f}, {0.5f, 0.03f, 0.32f}, Tint::Accent});
            break;
        case 1:  // spiky hair
            for (float x : {-0.22f, 0.0f, 0.22f})
                p.push_back({Kind::Box, {x, 0.46f, -0.02f}, {0.16f, 0.1f, 0.5f}, Tint::Accent});
            break;
        case 2:  // headband and its tails
            // Wider than the head (0.82 against 0.78), or the band would be buried in the sphere.
            p.push_back({Kind::Cylinder, {0, 0.36f, 0}, {0.82f, 0.06f, 0.78f}, Tint::Accent});
            p.push_back({Kind::Box, {0.08f, 0.33f, -0.44f}, {0.12f, 0.12f, 0.16f}, Tint::Accent});
            break;
        case 3:  // backpack
            // Spans z -0.59 to -0.29 while the torso's back is at -0.35, so the bag sits slightly
            // sunk in and no gap shows.
            p.push_back({Kind::Box, {0, -0.02f, -0.44f}, {0.56f, 0.3f, 0.3f}, Tint::Accent});
            break;
        default:  // bobble hat
            p.push_back({Kind::Cylinder, {0, 0.42f, 0}, {0.74f, 0.12f, 0.7f}, Tint::Accent});
            p.push_back({Kind::Sphere, {0, 0.49f, 0}, {0.22f, 0.08f, 0.22f}, Tint::Skin});
            break;
    }
    return p;
}

std::vector<Figure::Part> Figure::Neighbor(int variant) {
    // The belly sphere reaches z 0.47, past the torso box's front at 0.39, which gives the paunch.
    // Brow and eyes are centred on the face's front plane, z 0.32, so about half of each sticks
    // out.
    std::vector<Part> p = {
        {Kind::Box, {-0.22f, -0.37f, 0}, {0.36f, 0.26f, 0.4f}, Tint::Dark, 1, {-0.22f, -0.25f, 0}},
        {Kind::Box, {0.22f, -0.37f, 0}, {0.36f, 0.26f, 0.4f}, Tint::Dark, -1, {0.22f, -0.25f, 0}},
        {Kind::Box, {0, 0.0f, 0}, {0.92f, 0.44f, 0.78f}, Tint::Body},
        {Kind::Sphere, {0, -0.04f, 0.14f}, {0.84f, 0.32f, 0.66f}, Tint::Body},
        {Kind::Box, {-0.58f, 0.0f, 0}, {0.22f, 0.36f, 0.26f}, Tint::Shade, -1, {-0.58f, 0.15f, 0}},
        {Kind::Box, {0.58f, 0.0f, 0}, {0.22f, 0.36f, 0.26f}, Tint::Shade, 1, {0.58f, 0.15f, 0}},
        {Kind::Box, {0, 0.36f, 0}, {0.7f, 0.28f, 0.64f}, Tint::Skin},
        {Kind::Box, {0, 0.43f, 0.32f}, {0.52f, 0.04f, 0.06f}, Tint::Dark},  // one grumpy brow
        {Kind::Sphere, {-0.15f, 0.38f, 0.32f}, {0.12f, 0.05f, 0.06f}, Tint::Dark},
        {Kind::Sphere, {0.15f, 0.38f, 0.32f}, {0.12f, 0.05f, 0.06f}, Tint::Dark},
    };
    switch (std::clamp(variant, 0, 4)) {
        case 0:  // moustache
            p.push_back({Kind::Box, {0, 0.3f, 0.33f}, {0.42f, 0.05f, 0.06f}, Tint::Dark});
            break;
        case 1:  // glasses
            for (float x : {-0.15f, 0.15f})
                p.push_back({Kind::Cylinder, {x, 0.38f, 0.33f}, {0.22f, 0.08f, 0.03f}, Tint::Accent});
            // The lenses' inner edges are at x -0.04 and 0.04; a bridge 0.1 wide overlaps each by
            // 0.01.
            p.push_back({Kind::Box, {0, 0.39f, 0.33f}, {0.1f, 0.015f, 0.02f}, Tint::Accent});
            break;
        case 2:  // beard
            p.push_back({Kind::Box, {0, 0.25f, 0.26f}, {0.6f, 0.12f, 0.2f}, Tint::Dark});
            break;
        case 3:  // side hair
            for (float x : {-0.37f, 0.37f})
                p.push_back({Kind::Box, {x, 0.38f, -0.05f}, {0.08f, 0.14f, 0.5f}, Tint::Accent});
            break;
        default:  // big ears
            for (float x : {-0.39f, 0.39f})
                p.push_back({Kind::Sphere, {x, 0.36f, 0}, {0.12f, 0.12f, 0.18f}, Tint::Skin});
            break;
    }
    return p;
}

// Alpha is taken from the material for each tint, so a faded figure fades as a whole, skin and
// eyes included.
glm::vec4 Figure::Colour(Tint tint, glm::vec4 body) {
    switch (tint) {
        case Tint::Body: return body;
        case Tint::Shade: return {body.r * 0.62f, body.g * 0.62f, body.b * 0.62f, body.a};
        case Tint::Skin: return {0.98f, 0.8f, 0.66f, body.a};
        case Tint::Dark: return {0.1f, 0.1f, 0.13f, body.a};
        case Tint::Accent: {
            // 55% material and 45% warm yellow: pure blue (0, 0, 1) becomes about (0.45, 0.38,
            // 0.71).
            const glm::vec3 warm = glm::mix(glm::vec3(body), glm::vec3(1.0f, 0.85f, 0.35f), 0.45f);
            return {warm, body.a};
        }
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return body;
}

}  // namespace engine::render
