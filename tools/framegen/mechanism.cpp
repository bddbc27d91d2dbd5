#include "mechanism.h"

#include <cmath>

namespace framegen {
namespace {

constexpr double kPinRadius = 0.2;
constexpr double kPinHalfLength = 0.5;  // the pin spans both links and reaches the webs
constexpr double kWebThickness = 0.14;
constexpr double kLinkOffset = 0.2;  // upper link in front of the row's middle, lower behind
constexpr double kLinkThickness = 0.14;
constexpr double kRodRadius = 0.12;
constexpr double kCupFloor = 0.25;

double shaftX(Side side, const Dimensions& dims) {
    return side == kLeft ? -dims.shaftX : dims.shaftX;
}

// Seen from the front the left shaft turns counter-clockwise and the right one clockwise.
double spin(Side side) { return side == kLeft ? 1.0 : -1.0; }

// Rotation about the axis of a shaft, in the world frame.
Transform shaftFrame(Side side, double angle, const Dimensions& dims) {
    return rotationAbout({shaftX(side, dims), 0, 0}, angle);
}

// A part frame whose z axis runs straight up from `origin`.
Transform uprightAt(Vec3 origin) { return {rotationZTo({0, 1, 0}), origin}; }

void addGear(Scene& scene, Side side, const MechanismPose& pose, const Dimensions& dims) {
    const Transform worldFromGear = shaftFrame(side, pose.gearAngle[side], dims);
    // Left gear: five holes ringing a raised hub; right gear: eight holes in a flat face.
    const int holes = side == kLeft ? 5 : 8;
    const double holeCircle = side == kLeft ? 1.0 : 0.95;
    const double holeRadius = side == kLeft ? 0.19 : 0.16;
    GearProfile gear{dims.gearTeeth, dims.shaftX, 0.09, {}};
    for (int i = 0; i < holes; ++i) {
        const double a = 2 * kPi * i / holes + kPi / 2;
        gear.holes.push_back({{holeCircle * std::cos(a), holeCircle * std::sin(a)}, holeRadius});
    }
    const double back = dims.gearFrontZ - dims.gearThickness;
    scene.add(worldFromGear, Extrusion(gear, back, dims.gearFrontZ), materials::khaki());
    if (side == kLeft) {
        scene.add(worldFromGear, Cylinder(0.58, dims.gearFrontZ, dims.gearFrontZ + 0.3),
                  materials::khaki());
    }
    scene.add(worldFromGear, Cylinder(0.28, dims.rowZ[kBack] - 0.75, back), materials::khaki());
}

// The web on either side of a crank pin: whole discs at the front row, part-discs at the back.
void addCrankWebs(Scene& scene, Side side, Row row, const MechanismPose& pose,
                  const Dimensions& dims) {
    const Vec2 pin = pose.crankPin[side][row];
    const double x = shaftX(side, dims);
    // Turned so that the pin lies on the web's negative y axis.
    const double angle = std::atan2(pin.y, pin.x - x) + kPi / 2;
    const Transform worldFromWeb = shaftFrame(side, angle, dims);
    const double r = dims.crankRadius;
    const Profile web = row == kFront ? Profile{GearProfile{0, 0.95, 0, {{{0, 0.5}, 0.22}}}}
                                      : Profile{PartDiscProfile{0.9, 0.42, {{0, -r}, 0.34}}};
    for (double sign : {-1.0, 1.0}) {
        const double z = dims.rowZ[row] + sign * (kPinHalfLength + 0.5 * kWebThickness);
        scene.add(worldFromWeb, Extrusion(web, z - 0.5 * kWebThickness, z + 0.5 * kWebThickness),
                  materials::khaki());
    }
    const double z = dims.rowZ[row];
    scene.add(translation({pin.x, pin.y, 0}),
              Cylinder(kPinRadius, z - kPinHalfLength, z + kPinHalfLength), materials::khaki());
}

// A link from the crank pin to the wrist pin, with a needle bearing in each eye.
void addLink(Scene& scene, Vec2 pin, Vec2 wrist, double z) {
    const Vec2 middle = 0.5 * (pin + wrist);
    const Transform worldFromLink = translation({middle.x, middle.y, z});
    const LinkProfile link{{pin - middle, 0.32}, {wrist - middle, 0.26}, 0.15};
    const double half = 0.5 * kLinkThickness;
    scene.add(worldFromLink, Extrusion(link, -half, half), materials::link());
    const double bearingHalf = half + 0.03;  // stands proud of both faces
    scene.add(translation({pin.x, pin.y, z}), Cylinder(0.25, -bearingHalf, bearingHalf),
              materials::bearing());
    scene.add(translation({wrist.x, wrist.y, z}), Cylinder(0.19, -bearingHalf, bearingHalf),
              materials::bearing());
}

Material pistonWithGrooves(double crownZ, double towardSkirt, double radius) {
    Material m = materials::piston();
    m.edgeRadius = radius;
    m.grooveCount = 3;
    for (int i = 0; i < 3; ++i) m.grooves[i] = crownZ + towardSkirt * (0.16 + 0.14 * i);
    return m;
}

// One bank's piston on one crank pin: link, wrist pin, rod on the piston's axis, piston.
void addPiston(Scene& scene, Side side, Row row, Bank bank, const MechanismPose& pose,
               const Dimensions& dims) {
    const double x = shaftX(side, dims);
    const double z = dims.rowZ[row];
    const double wristY = pose.wristY[side][row][bank];
    const double up = bank == kUpper ? 1.0 : -1.0;
    const double linkZ = z + up * kLinkOffset;
    addLink(scene, pose.crankPin[side][row], {x, wristY}, linkZ);
    const double pinFrom = std::fmin(z, linkZ) - 0.05, pinTo = std::fmax(z, linkZ) + 0.05;
    scene.add(translation({x, wristY, 0}), Cylinder(0.1, pinFrom, pinTo), materials::rod());

    const double h = dims.pistonHeight;
    if (bank == kUpper) {
        const double skirtY = wristY + dims.rodLength;
        scene.add(uprightAt({x, wristY, z}), Cylinder(kRodRadius, 0, dims.rodLength + 0.05),
                  materials::rod());
        scene.add(uprightAt({x, skirtY, z}), Cylinder(dims.pistonRadius, 0, h),
                  pistonWithGrooves(h, -1, dims.pistonRadius));
    } else {
        // Crown down: from above the piston shows as a dish with the rod standing in it.
        const double crownY = wristY - dims.rodLength - h;
        scene.add(uprightAt({x, crownY, z}),
                  Cup(dims.pistonRadius, dims.pistonRadius - 0.1, h, kCupFloor),
                  pistonWithGrooves(0, 1, dims.pistonRadius));
        scene.add(uprightAt({x, crownY + kCupFloor - 0.05, z}),
                  Cylinder(kRodRadius, 0, wristY - crownY - kCupFloor + 0.05), materials::rod());
    }
}

}  // namespace

MechanismPose poseAt(int frame, const Dimensions& dims) {
    const int index = ((frame % kFrameCount) + kFrameCount) % kFrameCount;
    const double turn = radians(kDegreesPerFrame * index);
    MechanismPose pose;
    for (Side side : {kLeft, kRight}) {
        const double x = shaftX(side, dims);
        pose.gearAngle[side] = spin(side) * turn;
        for (Row row : {kFront, kBack}) {
            // The back row's pins trail the front row's by a quarter turn.
            const double lag = row == kFront ? 0.0 : kPi / 2;
            const double a = -kPi / 2 + spin(side) * (turn - lag);  // from bottom dead centre
            const Vec2 pin{x + dims.crankRadius * std::cos(a), dims.crankRadius * std::sin(a)};
            pose.crankPin[side][row] = pin;
            const double dx = pin.x - x;
            const double rise = std::sqrt(dims.linkLength * dims.linkLength - dx * dx);
            pose.wristY[side][row][kUpper] = pin.y + rise;
            pose.wristY[side][row][kLower] = pin.y - rise;
        }
    }
    return pose;
}

Scene buildScene(const MechanismPose& pose, const Dimensions& dims) {
    Scene scene;
    for (Side side : {kLeft, kRight}) {
        scene.beginGroup();
        addGear(scene, side, pose, dims);
        for (Row row : {kFront, kBack}) {
            scene.beginGroup();
            addCrankWebs(scene, side, row, pose, dims);
            for (Bank bank : {kUpper, kLower}) {
                scene.beginGroup();
                addPiston(scene, side, row, bank, pose, dims);
            }
        }
    }
    return scene;
}

}  // namespace framegen
