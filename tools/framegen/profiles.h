#pragma once
// Flat outlines that the extrusion shape sweeps along its z axis. Each answers a distance that
// is negative inside and never larger than the true distance to its outline, so that a ray can
// step by it without passing through the outline.

#include <variant>
#include <vector>

#include "geometry.h"

namespace framegen {

struct Circle {
    Vec2 center;
    double radius = 0;
};

// A spur gear's toothed rim with round holes through its face.
struct GearProfile {
    int teeth = 0;
    double pitchRadius = 0;
    double addendum = 0;  // teeth reach pitchRadius + addendum, gaps pitchRadius - addendum
    std::vector<Circle> holes;

    double distance(Vec2 p) const;
    double boundingRadius() const { return pitchRadius + addendum; }
};

// A connecting link: two round eyes joined by a straight web.
struct LinkProfile {
    Circle eyeA, eyeB;
    double webHalfWidth = 0;

    double distance(Vec2 p) const;
    double boundingRadius() const;
};

// A crank web shaped as a part-disc: a half-disc counterweight opposite the crank pin, a boss
// round the shaft and an arm out to the pin's eye.
struct PartDiscProfile {
    double counterweightRadius = 0;
    double bossRadius = 0;
    Circle pinEye;

    double distance(Vec2 p) const;
    double boundingRadius() const;
};

using Profile = std::variant<GearProfile, LinkProfile, PartDiscProfile>;

double distanceTo(const Profile& profile, Vec2 p);
double boundingRadius(const Profile& profile);

}  // namespace framegen
