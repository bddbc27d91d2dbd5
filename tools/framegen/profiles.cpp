#include "profiles.h"

#include <algorithm>
#include <cmath>

namespace framegen {
namespace {

double circleDistance(const Circle& c, Vec2 p) { return length(p - c.center) - c.radius; }

double segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double h = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    return length(p - a - h * ab);
}

// Trapezoidal teeth: the cosine of teeth times the angle of p, steepened and clipped so that tips
// and roots are flat.
double toothRadius(const GearProfile& g, Vec2 p, double r) {
    if (r == 0) return g.pitchRadius;
    const double cosine = complexPower((1 / r) * p, g.teeth).x;
    return g.pitchRadius + g.addendum * std::clamp(1.8 * cosine, -1.0, 1.0);
}

}  // namespace

double GearProfile::distance(Vec2 p) const {
    const double r = length(p);
    // The rim's radius changes by up to 1.8 * addendum * teeth per radian; dividing by the
    // resulting gradient bound keeps the value a safe step.
    const double slope = 1.8 * addendum * teeth / std::max(r, pitchRadius - addendum);
    double d = (r - toothRadius(*this, p, r)) / std::sqrt(1.0 + slope * slope);
    for (const Circle& hole : holes) d = std::max(d, -circleDistance(hole, p));
    return d;
}

double LinkProfile::distance(Vec2 p) const {
    const double web = segmentDistance(p, eyeA.center, eyeB.center) - webHalfWidth;
    return std::min({web, circleDistance(eyeA, p), circleDistance(eyeB, p)});
}

double LinkProfile::boundingRadius() const {
    return std::max(length(eyeA.center) + eyeA.radius, length(eyeB.center) + eyeB.radius);
}

double PartDiscProfile::distance(Vec2 p) const {
    // The pin sits on the negative y side; the counterweight fills the other half.
    const double counterweight = std::max(length(p) - counterweightRadius, -p.y);
    const double arm = segmentDistance(p, {0, 0}, pinEye.center) - 0.8 * pinEye.radius;
    return std::min({counterweight, length(p) - bossRadius, arm, circleDistance(pinEye, p)});
}

double PartDiscProfile::boundingRadius() const {
    return std::max({counterweightRadius, bossRadius, length(pinEye.center) + pinEye.radius});
}

double distanceTo(const Profile& profile, Vec2 p) {
    return std::visit([p](const auto& outline) { return outline.distance(p); }, profile);
}

double boundingRadius(const Profile& profile) {
    return std::visit([](const auto& outline) { return outline.boundingRadius(); }, profile);
}

}  // namespace framegen
