#pragma once
// Rectangles of window pixels, and the arithmetic that the paints need of them.

#include <vector>

namespace platform::x11 {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Area&, const Area&) = default;

    bool empty() const { return width <= 0 || height <= 0; }
};

// The pixels that the two have in common; empty when none.
Area intersection(const Area& a, const Area& b);

// The pixels of `from` outside `hole`, as at most four areas that do not overlap: the rows above
// and below the hole across the whole width of `from`, then the parts of the hole's rows left and
// right of it.
std::vector<Area> subtract(const Area& from, const Area& hole);

}  // namespace platform::x11
