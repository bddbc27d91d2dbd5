/*
 * Checks the mapping from pixels to picture-box scale units, and which client pixels count as over
 * the visible inner area. The inner area starts at client pixel (2, 2), and its last visible pixel
 * is (1015, 735).
 */
#include <gtest/gtest.h>

#include "PictureBoxLayout.h"

namespace platform::layout {
namespace {

TEST(PointerScale, PixelsMapToThePictureBoxScale) {
    EXPECT_EQ(scaleX(0), 0.0f);
    EXPECT_EQ(scaleY(0), 0.0f);
    // One pixel is 0.0390625 units down, so row 733 is 733 × 0.0390625 = 28.6328125.
    EXPECT_EQ(scaleY(1), 0.0390625f);
    EXPECT_EQ(scaleY(733), 28.6328125f);  // the last row inside the window
    EXPECT_EQ(scaleY(innerHeight), scaleHeight);
    EXPECT_NEAR(scaleX(1013), 14.868125, 1e-5);  // the last column
    EXPECT_FLOAT_EQ(scaleX(innerWidth), scaleWidth);
    EXPECT_EQ(scaleY(-2), -0.078125f) << "over the border above, the scale goes on, negative";
    EXPECT_LT(scaleX(-1), 0.0f);
}

TEST(PointerScale, OnlyTheVisiblePartOfTheInnerAreaReportsMoves) {
    struct Case {
        int x, y;
        bool inside;
    };
    // The area is inclusive from 2 to 1015 across and from 2 to 735 down. Each case lies one pixel
    // past an edge or exactly on it.
    for (const Case c :
         {Case{2, 2, true}, Case{1015, 735, true}, Case{1, 100, false}, Case{100, 1, false},
          Case{1016, 100, false}, Case{100, 736, false}, Case{0, 0, false}}) {
        EXPECT_EQ(overVisibleInnerArea(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
}

TEST(Layout, TheWindowShowsFrameColumnsTo1013AndRowsTo733) {
    // The inner area has 1014 columns, from 2 to 1015. Only 734 of its 764 rows are visible, and
    // the client area ends right after the last visible row.
    EXPECT_EQ(innerWidth, 1014);
    EXPECT_EQ(innerHeight, 764);
    EXPECT_EQ(innerVisibleHeight, 734);
    EXPECT_EQ(innerTop + innerVisibleHeight, clientHeight);
}

}  // namespace
}  // namespace platform::layout
