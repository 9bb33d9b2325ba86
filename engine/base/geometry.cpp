// Geometry helpers that are not one-liners.
#include "engine/base/geometry.h"

#include <algorithm>

namespace engine {

// Maps all four corners and takes the extremes, because a rotation can make any corner the
// outermost; a unit square turned by 45 degrees gives a box about 1.41 wide.
Rect Affine::applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    float minx = p[0].x, maxx = p[0].x, miny = p[0].y, maxy = p[0].y;
    for (const Vec2& q : p) {
        minx = std::min(minx, q.x);
        maxx = std::max(maxx, q.x);
        miny = std::min(miny, q.y);
        maxy = std::max(maxy, q.y);
    }
    return {minx, miny, maxx - minx, maxy - miny};
}

}  // namespace engine
