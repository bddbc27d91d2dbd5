/*
 * Computes the shared part and the difference of window rectangles, where a rectangle counts as
 * empty when its width or height is zero or negative. subtract first clips the hole to `from` with
 * intersection, so none of the strips it cuts reaches past the edges of `from`.
 */
#include "x11/Area.h"

#include <algorithm>

namespace platform::x11 {

Area intersection(const Area& a, const Area& b) {
    const int left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    // Touching edges share nothing: a at x 0 width 10 and b at x 10 give right 10 and left 10, so
    // the result is empty.
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

std::vector<Area> subtract(const Area& from, const Area& hole) {
    if (from.empty()) return {};
    const Area common = intersection(from, hole);
    if (common.empty()) return {from};
    const int fromRight = from.x + from.width, fromBottom = from.y + from.height;
    const int commonRight = common.x + common.width, commonBottom = common.y + common.height;
    // For example, from {0,0,10,10} and hole {3,3,4,4} give above {0,0,10,3}, below {0,7,10,3},
    // left {0,3,3,4} and right {7,3,3,4}.
    const Area parts[] = {
        {from.x, from.y, from.width, common.y - from.y},                  // above
        {from.x, commonBottom, from.width, fromBottom - commonBottom},    // below
        {from.x, common.y, common.x - from.x, common.height},             // left
        {commonRight, common.y, fromRight - commonRight, common.height},  // right
    };
    std::vector<Area> rest;
    for (const Area& part : parts)
        if (!part.empty()) rest.push_back(part);
    return rest;
}

}  // namespace platform::x11
