// The stereo camera against the model: rows, disparities, framing and the direction of view.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "frame_layout.h"
#include "framing.h"
#include "mechanism.h"
#include "scene.h"

namespace framegen {
namespace {

// Defaults of the model's dimensions. The helpers and tests below read the shaft offset, the
// gears' front depth and the row depths from it, so they measure the same model the scene is built
// from.
const Dimensions kDims;

// The rig is built once for the whole suite from frameCamera(0) and reused for every frame the
// tests check, so each test assumes the camera of frame 0 also frames the later poses.
class StereoCamera : public ::testing::Test {
protected:
    static void SetUpTestSuite() { rig_ = new StereoRig(frameCamera(0)); }
    static void TearDownTestSuite() {
        delete rig_;
        rig_ = nullptr;
    }
    // Dereferences rig_ unchecked, so it is only valid between SetUpTestSuite and
    // TearDownTestSuite.
    static const StereoRig& rig() { return *rig_; }

    // Visible surface points: where rays through a grid of the left image's pixels land.
    static std::vector<Vec3> visiblePoints(int frame) {
        // The scene is rebuilt at that frame's pose, so the points move with the mechanism while
        // the camera stays fixed.
        const Scene scene = buildScene(poseAt(frame));
        std::vector<Vec3> points;
        // Every third row and column of the inclusive box. For example, a box from 40 to 671 gives
        // rows 40, 43, …, 670.
        for (int row = kLeftBox.top; row <= kLeftBox.bottom; row += 3) {
            for (int column = kLeftBox.left; column <= kLeftBox.right; column += 3) {
                // The +0.5 aims each ray at the pixel's centre, not its top-left corner.
                const Ray ray = rig().ray(View::LeftImage, column + 0.5, row + 0.5);
                // Rays that miss every surface add nothing, so a frame showing nothing yields an
                // empty vector and the loops using it check nothing.
                if (auto hit = scene.nearest(ray)) points.push_back(ray.at(hit->hit.t));
            }
        }
        return points;
    }

private:
    static StereoRig* rig_;
};

StereoRig* StereoCamera::rig_ = nullptr;

// Disparity is right.x minus left.x. nearest keeps the largest disparity, the nearest point's;
// farthest keeps the smallest. Starting at 0 and 1e9 lets the first point set both.
TEST_F(StereoCamera, PointsShareRowsAndShowTheWantedDisparities) {
    double nearest = 0, farthest = 1e9;
    for (int frame : {0, 5, 10, 15, 20}) {
        for (const Vec3& p : visiblePoints(frame)) {
            const Vec2 left = rig().project(View::LeftImage, p);
            const Vec2 right = rig().project(View::RightImage, p);
            // The rig is rectified: a point must land on the same row in both images, here within
            // 1e-6 pixels.
            ASSERT_NEAR(left.y, right.y, 1e-6);
            nearest = std::max(nearest, right.x - left.x);
            farthest = std::min(farthest, right.x - left.x);
        }
    }
    // The far end should shift by about 480 pixels and the near end by about 530, each within 4.
    EXPECT_NEAR(farthest, 480, 4);
    EXPECT_NEAR(nearest, 530, 4);
}

TEST_F(StereoCamera, VisiblePointsProjectInsideBothBoxes) {
    // Every third frame, 0, 3, 6 and so on, to keep the run short.
    for (int frame = 0; frame < kFrameCount; frame += 3) {
        for (const Vec3& p : visiblePoints(frame)) {
            const Vec2 left = rig().project(View::LeftImage, p);
            const Vec2 right = rig().project(View::RightImage, p);
            // The +1 allows the far edge of the last pixel. A point projected into column `right`
            // may lie anywhere in [right, right + 1).
            EXPECT_TRUE(left.x >= kLeftBox.left && left.x <= kLeftBox.right + 1) << left.x;
            EXPECT_TRUE(right.x >= kRightBox.left && right.x <= kRightBox.right + 1) << right.x;
            EXPECT_TRUE(left.y >= kLeftBox.top && left.y <= kLeftBox.bottom + 1) << left.y;
        }
    }
}

// Screen rows grow downwards, so a positive cross product is a clockwise turn.
double screenTurn(View view, Vec3 centre, Vec3 from, Vec3 to, const StereoRig& rig) {
    // This is the 2-D cross product of the vectors from the projected centre to the two projected
    // points. For example, a = (1, 0) and b = (0, 1) give 1, a quarter turn clockwise on a screen
    // whose y grows downwards.
    const Vec2 c = rig.project(view, centre);
    const Vec2 a = rig.project(view, from) - c, b = rig.project(view, to) - c;
    return a.x * b.y - a.y * b.x;
}

// Gives a point at unit distance from the gear's shaft, at the gear's angle in that frame's pose,
// on the gear's front plane. The left gear sits at -shaftX.
Vec3 markOnGear(Side side, int frame) {
    const double x = side == kLeft ? -kDims.shaftX : kDims.shaftX;
    const double angle = poseAt(frame).gearAngle[side];
    return {x + std::cos(angle), std::sin(angle), kDims.gearFrontZ};
}

TEST_F(StereoCamera, RightGearTurnsClockwiseOnScreenLeftGearCounterClockwise) {
    for (View view : {View::LeftImage, View::RightImage}) {
        for (int f = 0; f < kFrameCount; ++f) {
            const Vec3 right{kDims.shaftX, 0, kDims.gearFrontZ};
            const Vec3 left{-kDims.shaftX, 0, kDims.gearFrontZ};
            // Comparing the mark at frame f and f + 1 gives the turn of one step. The sign must
            // hold at every step in both views.
            EXPECT_GT(
                screenTurn(view, right, markOnGear(kRight, f), markOnGear(kRight, f + 1), rig()),
                0);
            EXPECT_LT(screenTurn(view, left, markOnGear(kLeft, f), markOnGear(kLeft, f + 1), rig()),
                      0);
        }
    }
}

// The front plane (gearFrontZ) must land right of and below the back row. A point 4 above the axis
// must land on a smaller screen row than one 4 below.
TEST_F(StereoCamera, FrontEndLiesLowerRightTopLiesUp) {
    const Vec2 front = rig().project(View::LeftImage, {0, 0, kDims.gearFrontZ});
    const Vec2 back = rig().project(View::LeftImage, {0, 0, kDims.rowZ[kBack]});
    const Vec2 top = rig().project(View::LeftImage, {0, 4, 0});
    const Vec2 bottom = rig().project(View::LeftImage, {0, -4, 0});
    EXPECT_GT(front.x, back.x);
    EXPECT_GT(front.y, back.y);
    EXPECT_LT(top.y, bottom.y);
    // From the left: the left gear's centre is nearer, so it has the larger disparity.
    const Vec3 leftGear{-kDims.shaftX, 0, kDims.gearFrontZ},
        rightGear{kDims.shaftX, 0, kDims.gearFrontZ};
    // The left gear is nearer the camera, which looks from the left, so its disparity must exceed
    // the right gear's.
    const double leftShift =
        rig().project(View::RightImage, leftGear).x - rig().project(View::LeftImage, leftGear).x;
    const double rightShift =
        rig().project(View::RightImage, rightGear).x - rig().project(View::LeftImage, rightGear).x;
    EXPECT_GT(leftShift, rightShift);
}

}  // namespace
}  // namespace framegen
