#pragma once

#include <cmath>

#include "platform/math/Vector3.h"

/// Distance between two points in the ground plane (x and z). The characters judge every
/// distance this way: their targets are authored at heights of their own (an escape point at
/// 0.2, a tile's centre at 0.1, a start point 0.5 above the floor) while the characters stand
/// on the floor, so a distance in three dimensions would never come down to a stopping distance.
inline float PlaneDistance(engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
