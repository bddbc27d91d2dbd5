/*
 * Tests the Area helpers: subtract must cover the source minus the hole exactly once with
 * non-empty parts, checked pixel by pixel, and intersection must give the overlap of two areas, or
 * an empty Area when they do not overlap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "x11/Area.h"

namespace platform::x11 {
namespace {

// How many of `parts` hold the pixel.
int coverage(const std::vector<Area>& parts, int x, int y) {
    int count = 0;
    for (const Area& a : parts)
        count += x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
    return count;
}

TEST(Area, SubtractLeavesEveryPixelOutsideTheHoleOnceAndNoneInsideIt) {
    // The window, made larger than the fixed client area, smaller, and as large; a hole at a
    // corner, inside, over one edge, over all of it, and apart.
    struct Case {
        Area from, hole;
        std::size_t parts;
    };
    // For example, 1200×1000 minus a corner hole of 1018×736 leaves 2 parts, a hole inside leaves
    // 4, and a source of zero width leaves none.
    const Case cases[] = {
        {{0, 0, 1200, 1000}, {0, 0, 1018, 736}, 2}, {{0, 0, 600, 400}, {0, 0, 1018, 736}, 0},
        {{0, 0, 1018, 736}, {0, 0, 1018, 736}, 0},  {{0, 0, 1018, 1000}, {0, 0, 1018, 736}, 1},
        {{10, 20, 30, 40}, {15, 30, 5, 5}, 4},      {{10, 20, 30, 40}, {0, 30, 100, 5}, 2},
        {{10, 20, 30, 40}, {50, 70, 5, 5}, 1},      {{1000, 700, 50, 60}, {0, 0, 1018, 736}, 2},
        {{5, 5, 0, 10}, {0, 0, 1, 1}, 0},
    };
    for (const Case& c : cases) {
        const auto parts = subtract(c.from, c.hole);
        EXPECT_EQ(parts.size(), c.parts) << c.from.x << "," << c.from.y << " " << c.from.width;
        for (const Area& part : parts) EXPECT_FALSE(part.empty());
        // The scan runs one pixel past each edge, so a part that reaches outside from is caught.
        for (int y = c.from.y - 1; y <= c.from.y + c.from.height; ++y)
            for (int x = c.from.x - 1; x <= c.from.x + c.from.width; ++x) {
                const bool inFrom = coverage({c.from}, x, y) == 1;
                const bool inHole = coverage({c.hole}, x, y) == 1;
                ASSERT_EQ(coverage(parts, x, y), inFrom && !inHole ? 1 : 0)
                    << "pixel " << x << "," << y << " of " << c.from.x << "," << c.from.y << " "
                    << c.from.width << "x" << c.from.height;
            }
    }
}

TEST(Area, IntersectionIsWhatBothHoldOrEmpty) {
    EXPECT_EQ(intersection({0, 0, 1200, 1000}, {0, 0, 1018, 736}), (Area{0, 0, 1018, 736}));
    // The first area starts at x = 1018, where the second ends, so nothing is shared and the
    // result equals a default Area.
    EXPECT_EQ(intersection({1018, 0, 10, 10}, {0, 0, 1018, 736}), Area{});
    // 1000 to 1050 is clipped at 1018, giving width 18; 700 to 760 is clipped at 736, giving
    // height 36.
    EXPECT_EQ(intersection({1000, 700, 50, 60}, {0, 0, 1018, 736}), (Area{1000, 700, 18, 36}));
    EXPECT_TRUE(intersection({0, 0, 5, 5}, {5, 0, 5, 5}).empty());
}

}  // namespace
}  // namespace platform::x11
