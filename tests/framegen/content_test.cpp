// What the committed frames show, measured on their decoded pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "jpeg_file.h"
#include "mechanism.h"

namespace framegen::testing {
namespace {

constexpr int kBlackLimit = 8;  // compression noise allowed in the black areas
constexpr int kDrawn = 24;      // clearly part of the drawing, not noise

struct Rect {
    int left, top, right, bottom;  // inclusive
};

// Each rendering's box: columns from the layout, both within rows 40..671.
constexpr Rect kLeftRendering{32, 40, 503, 671};
constexpr Rect kRightRendering{529, 40, 1017, 671};

struct Band {
    Rect rect;
    const char* name;
};

// Black in every frame. The window never shows columns 1014.. and rows 734..; of those, only
// columns 1014..1017 of rows 424..487 may hold the right gear's rim.
const Band kBlackBands[] = {
    {{0, 0, 31, 767}, "left edge"},
    {{504, 0, 528, 767}, "gutter"},
    {{1018, 0, 1023, 767}, "right edge"},
    {{0, 0, 1023, 39}, "top"},
    {{0, 672, 1023, 767}, "bottom"},
    {{1014, 0, 1017, 423}, "unseen columns above the gear's sliver"},
    {{1014, 488, 1017, 767}, "unseen columns below the gear's sliver"},
};

class FrameContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frames_ = new std::vector<RgbImage>;
        for (int f = 0; f < kFrameCount; ++f)
            frames_->push_back(decodeJpeg(readBytes(assetPath(f))));
    }
    static void TearDownTestSuite() {
        delete frames_;
        frames_ = nullptr;
    }
    static const std::vector<RgbImage>& frames() { return *frames_; }

private:
    static std::vector<RgbImage>* frames_;
};

std::vector<RgbImage>* FrameContent::frames_ = nullptr;

int brightest(const RgbImage& image, const Rect& r) {
    int most = 0;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x) most = std::max(most, image.maxChannel(x, y));
    return most;
}

// The bounding rectangle of the clearly drawn pixels inside a region.
std::optional<Rect> drawnExtent(const RgbImage& image, const Rect& region) {
    std::optional<Rect> extent;
    for (int y = region.top; y <= region.bottom; ++y) {
        for (int x = region.left; x <= region.right; ++x) {
            if (image.maxChannel(x, y) <= kDrawn) continue;
            if (!extent) extent = Rect{x, y, x, y};
            extent->left = std::min(extent->left, x), extent->right = std::max(extent->right, x);
            extent->top = std::min(extent->top, y), extent->bottom = std::max(extent->bottom, y);
        }
    }
    return extent;
}

TEST_F(FrameContent, BandsAndUnseenAreasStayBlack) {
    for (int f = 0; f < kFrameCount; ++f) {
        for (const Band& band : kBlackBands) {
            EXPECT_LE(brightest(frames()[f], band.rect), kBlackLimit)
                << "frame " << f << ", " << band.name;
        }
    }
}

struct Extents {
    Rect left, right;
};

// The drawn extents of both renderings; fails the test if either box is empty.
Extents renderingExtents(const RgbImage& image) {
    const auto left = drawnExtent(image, kLeftRendering);
    const auto right = drawnExtent(image, kRightRendering);
    EXPECT_TRUE(left && right) << "a rendering is missing";
    return {left.value_or(Rect{}), right.value_or(Rect{})};
}

TEST_F(FrameContent, BothRenderingsFillTheirBoxesOnTheSameRows) {
    for (int f = 0; f < kFrameCount; ++f) {
        SCOPED_TRACE(::testing::Message() << "frame " << f);
        const auto [left, right] = renderingExtents(frames()[f]);
        // The mechanism is tall: it takes most of the rows available.
        EXPECT_GT(left.bottom - left.top, 450);
        EXPECT_GT(left.right - left.left, 250);
        EXPECT_NEAR(left.top, right.top, 2);
        EXPECT_NEAR(left.bottom, right.bottom, 2);
    }
}

// The outermost parts lie at middle depths, so both edges shift by between the disparities of
// the farthest and the nearest parts.
TEST_F(FrameContent, RightRenderingIsTheLeftShiftedByTheDisparity) {
    for (int f = 0; f < kFrameCount; ++f) {
        SCOPED_TRACE(::testing::Message() << "frame " << f);
        const auto [left, right] = renderingExtents(frames()[f]);
        for (int shift : {right.left - left.left, right.right - left.right}) {
            EXPECT_GE(shift, 478);
            EXPECT_LE(shift, 532);
        }
    }
}

TEST_F(FrameContent, NoTwoFramesAlike) {
    for (int a = 0; a < kFrameCount; ++a) {
        for (int b = a + 1; b < kFrameCount; ++b) {
            const Bytes& pa = frames()[a].rgb;
            const Bytes& pb = frames()[b].rgb;
            int changed = 0;
            for (std::size_t i = 0; i < pa.size(); ++i) changed += std::abs(pa[i] - pb[i]) > 32;
            EXPECT_GT(changed, 2000) << "frames " << a << " and " << b;
        }
    }
}

struct PartColour {
    const char* part;
    int r, g, b;
    int minimumPixels;
};

// Lit surfaces of each kind of part are present in both renderings of every frame.
const PartColour kPartColours[] = {
    {"piston tan", 160, 121, 78, 2000},
    {"gear and disc khaki", 153, 142, 110, 2000},
    {"bearing dark grey", 50, 50, 52, 100},
};

int pixelsNear(const RgbImage& image, const Rect& region, const PartColour& c) {
    int count = 0;
    for (int y = region.top; y <= region.bottom; ++y) {
        for (int x = region.left; x <= region.right; ++x) {
            const std::uint8_t* p = image.at(x, y);
            count += std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b) < 30;
        }
    }
    return count;
}

TEST_F(FrameContent, PartColoursArePresent) {
    for (int f = 0; f < kFrameCount; f += 6) {
        for (const PartColour& colour : kPartColours) {
            for (const Rect& box : {kLeftRendering, kRightRendering}) {
                EXPECT_GE(pixelsNear(frames()[f], box, colour), colour.minimumPixels)
                    << "frame " << f << ", " << colour.part;
            }
        }
    }
}

// Light green links: pixels where green clearly leads both other channels.
TEST_F(FrameContent, TranslucentGreenLinksArePresent) {
    for (int f = 0; f < kFrameCount; f += 6) {
        int green = 0;
        const RgbImage& image = frames()[f];
        for (int y = kLeftRendering.top; y <= kLeftRendering.bottom; ++y) {
            for (int x = kLeftRendering.left; x <= kLeftRendering.right; ++x) {
                const std::uint8_t* p = image.at(x, y);
                green += p[1] > p[0] + 25 && p[1] > p[2] + 25;
            }
        }
        EXPECT_GT(green, 1500) << "frame " << f;
    }
}

}  // namespace
}  // namespace framegen::testing
