#pragma once

#include "platform/math/Vector3.h"

namespace engine {

class Renderer;

/// Whether `r`'s world-space box crosses the straight sight line from `eye` to `target`
/// (ends included). The window draws such a renderer see-through when `target` is a point of
/// the camera's focus, so a wall or a tall Neighbor in front never hides the player's character.
bool BlocksSight(const Renderer& r, Vector3 eye, Vector3 target);
/// The same for a world-space box given by its centre and half extents (a renderer's
/// BoundsCenter and half its BoundsSize), for callers that test one box against several lines.
bool BlocksSight(Vector3 centre, Vector3 half, Vector3 eye, Vector3 target);

}  // namespace engine
