// The mechanism's motion over the cycle, on the model itself.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "mechanism.h"

namespace framegen {
namespace {

// Tolerance for positions and heights that should agree exactly up to rounding.
constexpr double kTolerance = 1e-9;
// Default-constructed Dimensions supply the shaft offset, crank radius and link length that the
// checks measure against.
const Dimensions kDims;

// Angle reduced to [0, period).
double wrap(double angle, double period) {
    // fmod keeps the sign of its first argument, so a negative remainder is moved up by one
    // period; wrap(-1, 2π) gives about 5.28.
    const double r = std::fmod(angle, period);
    return r < 0 ? r + period : r;
}

bool sameAngle(double a, double b, double period) {
    const double d = wrap(a - b, period);
    // A difference just below one full period also counts as equal, so 0 and 2π − 1e-12 are the
    // same angle.
    return d < 1e-9 || period - d < 1e-9;
}

double pistonHeight(int frame, Side side, Row row, Bank bank) {
    return poseAt(frame).wristY[side][row][bank];
}

TEST(GearMotion, BothGearsTurn15DegreesPerFrameInOppositeSenses) {
    for (int f = 0; f < kFrameCount; ++f) {
        const MechanismPose pose = poseAt(f);
        // Counter-clockwise seen from the front is positive: the right gear turns clockwise.
        EXPECT_TRUE(sameAngle(pose.gearAngle[kRight], radians(-15.0 * f), 2 * kPi)) << f;
        EXPECT_TRUE(sameAngle(pose.gearAngle[kLeft], radians(15.0 * f), 2 * kPi)) << f;
    }
}

TEST(GearMotion, WrapFromLastFrameIsAnOrdinaryStep) {
    for (int f = 0; f < kFrameCount; ++f) {
        // At the last frame, poseAt(f + 1) asks for a frame past the cycle, so the wrap step is
        // checked like any other.
        const MechanismPose now = poseAt(f), next = poseAt(f + 1);
        EXPECT_TRUE(
            sameAngle(next.gearAngle[kRight] - now.gearAngle[kRight], radians(-15), 2 * kPi))
            << f;
        EXPECT_TRUE(sameAngle(next.gearAngle[kLeft] - now.gearAngle[kLeft], radians(15), 2 * kPi))
            << f;
    }
}

// A period of 2π/8 is 45°, and 15 × k is a multiple of 45 exactly when k is a multiple of 3. A
// period of 72° needs 5k = 24m, so k must be a multiple of 24.
TEST(GearMotion, EightHolesRepeatEveryThirdFrameFiveHolesOnlyAfterTheCycle) {
    for (int a = 0; a < kFrameCount; ++a) {
        for (int b = a + 1; b < kFrameCount; ++b) {
            const bool eightRepeat =
                sameAngle(poseAt(a).gearAngle[kRight], poseAt(b).gearAngle[kRight], 2 * kPi / 8);
            const bool fiveRepeat =
                sameAngle(poseAt(a).gearAngle[kLeft], poseAt(b).gearAngle[kLeft], 2 * kPi / 5);
            // For example, frames 2 and 5 are 45° apart and must line up, while frames 2 and 4
            // must not.
            EXPECT_EQ(eightRepeat, (b - a) % 3 == 0) << a << " " << b;
            EXPECT_FALSE(fiveRepeat) << a << " " << b;
        }
    }
}

TEST(CycleClosure, FrameIndexIsTakenModuloTheCycle) {
    for (int f : {0, 5, 23}) {
        // The frame is shifted one cycle forward for the wrist heights and one cycle back for the
        // crank pins.
        const MechanismPose a = poseAt(f), b = poseAt(f + kFrameCount), c = poseAt(f - kFrameCount);
        for (Side s : {kLeft, kRight}) {
            for (Row r : {kFront, kBack}) {
                EXPECT_DOUBLE_EQ(a.wristY[s][r][kUpper], b.wristY[s][r][kUpper]);
                EXPECT_DOUBLE_EQ(a.crankPin[s][r].x, c.crankPin[s][r].x);
                EXPECT_DOUBLE_EQ(a.crankPin[s][r].y, c.crankPin[s][r].y);
            }
        }
    }
}

// Each crank pin moves round its shaft by the gear's 15 degrees every step, the wrap included.
TEST(CycleClosure, CrankPinsAdvanceEvenlyRoundTheWrap) {
    for (Side s : {kLeft, kRight}) {
        // The left shaft sits at −shaftX and the right at +shaftX, both at y = 0.
        const double x = s == kLeft ? -kDims.shaftX : kDims.shaftX;
        const double expected = radians(s == kLeft ? 15.0 : -15.0);
        for (Row r : {kFront, kBack}) {
            for (int f = 0; f < kFrameCount; ++f) {
                const Vec2 a = poseAt(f).crankPin[s][r], b = poseAt(f + 1).crankPin[s][r];
                // atan2 jumps by 2π where the pin crosses the negative x side, and sameAngle takes
                // that jump as no difference.
                const double step = std::atan2(b.y, b.x - x) - std::atan2(a.y, a.x - x);
                EXPECT_TRUE(sameAngle(step, expected, 2 * kPi)) << s << r << f;
            }
        }
    }
}

struct RowTiming {
    Row row;
    int lowest, highest;
};

// The front row is lowest at frame 0 and highest at 12; the back row reaches each end six frames
// later.
const RowTiming kRowTimings[] = {{kFront, 0, 12}, {kBack, 6, 18}};

TEST(PistonMotion, RowsReachTheirEndsInTheirFrames) {
    for (const RowTiming& timing : kRowTimings) {
        for (Side s : {kLeft, kRight}) {
            for (Bank b : {kUpper, kLower}) {
                for (int f = 0; f < kFrameCount; ++f) {
                    const double h = pistonHeight(f, s, timing.row, b);
                    // The 1e-6 margin requires each end frame to be the one strict extreme, not
                    // merely tied with another frame.
                    if (f != timing.lowest) {
                        EXPECT_GT(h, pistonHeight(timing.lowest, s, timing.row, b) + 1e-6) << f;
                    }
                    if (f != timing.highest) {
                        EXPECT_LT(h, pistonHeight(timing.highest, s, timing.row, b) - 1e-6) << f;
                    }
                }
            }
        }
    }
}

TEST(PistonMotion, StrokeIsSymmetricAboutBothEnds) {
    for (const RowTiming& timing : kRowTimings) {
        // end − k goes below 0 and end + k goes past the cycle, so this also depends on poseAt
        // taking frames modulo the cycle; for example, end 0 and k = 3 compares frames 3 and −3.
        for (int k = 1; k < 12; ++k) {
            for (int end : {timing.lowest, timing.highest}) {
                EXPECT_NEAR(pistonHeight(end + k, kLeft, timing.row, kUpper),
                            pistonHeight(end - k, kLeft, timing.row, kUpper), kTolerance)
                    << "row " << timing.row << " end " << end << " k " << k;
            }
        }
    }
}

// Left and right are mirror images, so they rise exactly alike; upper and lower bank share a
// crank pin, so every step moves both the same way (by amounts that differ through the links'
// slant).
TEST(PistonMotion, PistonsOfARowMoveTogether) {
    for (Row r : {kFront, kBack}) {
        for (int f = 0; f < kFrameCount; ++f) {
            for (Bank b : {kUpper, kLower}) {
                EXPECT_NEAR(pistonHeight(f, kLeft, r, b), pistonHeight(f, kRight, r, b),
                            kTolerance);
            }
            const double upperStep =
                pistonHeight(f + 1, kLeft, r, kUpper) - pistonHeight(f, kLeft, r, kUpper);
            const double lowerStep =
                pistonHeight(f + 1, kLeft, r, kLower) - pistonHeight(f, kLeft, r, kLower);
            // A positive product means the two steps have the same sign and neither is zero.
            EXPECT_GT(upperStep * lowerStep, 0) << "row " << r << " frame " << f;
        }
    }
}

TEST(PistonMotion, BackRowTrailsFrontRowByAQuarterCycle) {
    for (int f = 0; f < kFrameCount; ++f) {
        // For the last six frames, f + 6 lies past the cycle.
        EXPECT_NEAR(pistonHeight(f + 6, kRight, kBack, kUpper),
                    pistonHeight(f, kRight, kFront, kUpper), kTolerance)
            << f;
    }
}

// The links are rigid: crank pin to wrist pin is always the link's length, and the wrist stays on
// the piston's axis above or below the shaft.
TEST(LinkMotion, LinksKeepTheirLengthAndWristsStayOnAxis) {
    for (int f = 0; f < kFrameCount; ++f) {
        const MechanismPose pose = poseAt(f);
        for (Side s : {kLeft, kRight}) {
            const double x = s == kLeft ? -kDims.shaftX : kDims.shaftX;
            for (Row r : {kFront, kBack}) {
                const Vec2 pin = pose.crankPin[s][r];
                // The pin stays on a circle of crankRadius around its shaft at (x, 0).
                EXPECT_NEAR(length(pin - Vec2{x, 0}), kDims.crankRadius, kTolerance);
                for (Bank b : {kUpper, kLower}) {
                    const Vec2 wrist{x, pose.wristY[s][r][b]};
                    EXPECT_NEAR(length(wrist - pin), kDims.linkLength, kTolerance);
                    // The upper-bank wrist lies above the pin and the lower-bank wrist below it.
                    EXPECT_EQ(wrist.y > pin.y, b == kUpper);
                }
            }
        }
    }
}

}  // namespace
}  // namespace framegen
