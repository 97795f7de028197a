/*
 * Tests whether the segment from eye to target meets an axis-aligned box, by narrowing the stretch
 * of the segment that lies inside the box one axis at a time.
 */
#include "platform/render_model/SightLine.h"

#include <algorithm>
#include <cmath>

#include "platform/render_model/Renderer.h"

namespace engine {

bool BlocksSight(const Renderer& r, Vector3 eye, Vector3 target) {
    return BlocksSight(r.BoundsCenter(), r.BoundsSize() * 0.5f, eye, target);
}

bool BlocksSight(Vector3 centre, Vector3 half, Vector3 eye, Vector3 target) {
    const float from[3] = {eye.x, eye.y, eye.z}, to[3] = {target.x, target.y, target.z};
    const float mid[3] = {centre.x, centre.y, centre.z}, ext[3] = {half.x, half.y, half.z};
    // Slab test on the segment's parameter t in [0, 1].
    float enter = 0, leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const float lo = mid[axis] - ext[axis], hi = mid[axis] + ext[axis];
        const float d = to[axis] - from[axis];
        if (std::abs(d) < 1e-6f) {
            // A segment hardly moving on this axis cannot be divided by d; it is either between
            // the two faces all along or misses.
            if (from[axis] < lo || from[axis] > hi) return false;
            continue;
        }
        // From x = 0 to 10, a box spanning 4 to 6 is entered at t = 0.4 and left at 0.6. If y then
        // gives 0.7 to 0.9, enter exceeds leave and the line misses.
        float t0 = (lo - from[axis]) / d, t1 = (hi - from[axis]) / d;
        // Travelling towards the negative side meets the high face first.
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace engine
