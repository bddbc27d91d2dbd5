#pragma once
// The engine: its fixed dimensions, where every moving part stands in a given frame, and the
// scene of solid parts built from that.
//
// World frame: x to the engine's right, y up, z toward its front. The two crankshafts run along
// z, side by side, and mesh through the two gears at the front; each crank pin drives one piston
// above it (upper bank, crown up) and one below it (lower bank, crown down).

#include <array>

#include "geometry.h"
#include "scene.h"

namespace framegen {

constexpr int kFrameCount = 24;
constexpr double kDegreesPerFrame = 360.0 / kFrameCount;

enum Side { kLeft = 0, kRight = 1 };
enum Row { kFront = 0, kBack = 1 };
enum Bank { kUpper = 0, kLower = 1 };

struct Dimensions {
    double shaftX = 1.5;  // each shaft's distance from the middle; also the gears' pitch radius
    double crankRadius = 0.55;
    double linkLength = 2.6;  // crank pin to wrist pin
    std::array<double, 2> rowZ{1.0, -1.6};
    double pistonRadius = 0.92;
    double pistonHeight = 1.5;
    double rodLength = 1.0;  // wrist pin to the piston's open end
    double gearFrontZ = 2.7;
    double gearThickness = 0.35;
    int gearTeeth = 29;  // odd, so that a tooth of one gear faces a gap of the other
};

struct MechanismPose {
    std::array<double, 2> gearAngle{};  // by side, radians, counter-clockwise seen from the front
    std::array<std::array<Vec2, 2>, 2> crankPin{};  // [side][row], x and y of the pin's centre
    std::array<std::array<std::array<double, 2>, 2>, 2> wristY{};  // [side][row][bank]
};

// Where everything stands in frame `frame`; any integer is taken modulo the cycle.
MechanismPose poseAt(int frame, const Dimensions& dims = {});

Scene buildScene(const MechanismPose& pose, const Dimensions& dims = {});

}  // namespace framegen
