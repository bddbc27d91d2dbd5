/*
 * Intersects rays with cylinders, cups and profile extrusions, each in its own part frame with the
 * axis along z. Cylinder and cup take the span where the ray is inside an infinite round bar and
 * the span between two z planes, and keep their overlap. The extrusion uses the same overlap
 * around its outline's bounding radius only as a clip, then marches by the profile's distance
 * inside it. Shape keeps the world-from-part transform and a world bounding sphere, rejects by the
 * sphere first, and then hands the ray, moved into the part frame, to the shape.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace framegen {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kMinT = 1e-6;  // ignores the surface a secondary ray starts from

struct Interval {
    double enter = -kInfinity, exit = kInfinity;
    bool enterOnSide = false, exitOnSide = false;  // round side rather than flat end

    // Misses are written as {infinity, -infinity}, which this always reports as empty.
    bool empty() const { return enter >= exit; }
};

// Where the ray is inside the infinite round bar of this radius about the z axis.
Interval roundInterval(const Ray& ray, double radius) {
    const double a = ray.direction.x * ray.direction.x + ray.direction.y * ray.direction.y;
    const double b = ray.origin.x * ray.direction.x + ray.origin.y * ray.direction.y;
    const double c = ray.origin.x * ray.origin.x + ray.origin.y * ray.origin.y - radius * radius;
    // A ray parallel to the axis is inside the bar everywhere or nowhere, depending only on its
    // distance from the axis.
    if (a < 1e-12) return c <= 0 ? Interval{} : Interval{kInfinity, -kInfinity};
    // Quadratic with halved b: origin (2,0,0), direction (-1,0,0), radius 1 gives a=1, b=-2, c=3,
    // disc=1, so t runs from 1 to 3. A tangent ray (disc 0) counts as a miss.
    const double disc = b * b - a * c;
    if (disc <= 0) return {kInfinity, -kInfinity};
    const double root = std::sqrt(disc);
    return {(-b - root) / a, (-b + root) / a, true, true};
}

// Where the ray is between the planes z = z0 and z = z1.
Interval slabInterval(const Ray& ray, double z0, double z1) {
    if (std::fabs(ray.direction.z) < 1e-12) {
        const bool inside = ray.origin.z >= z0 && ray.origin.z <= z1;
        return inside ? Interval{} : Interval{kInfinity, -kInfinity};
    }
    const double t0 = (z0 - ray.origin.z) / ray.direction.z;
    const double t1 = (z1 - ray.origin.z) / ray.direction.z;
    // Sorting the two crossings lets a ray heading toward -z work too: origin z=5, direction z=-1,
    // planes 0 and 1 give t from 4 to 5.
    return {std::min(t0, t1), std::max(t0, t1)};
}

// Takes the later entry and the earlier exit and records which surface each came from; on a tie
// the flat end wins.
Interval intersectIntervals(const Interval& round, const Interval& slab) {
    Interval both;
    both.enterOnSide = round.enter > slab.enter;
    both.enter = both.enterOnSide ? round.enter : slab.enter;
    both.exitOnSide = round.exit < slab.exit;
    both.exit = both.exitOnSide ? round.exit : slab.exit;
    return both;
}

Vec3 roundNormal(Vec3 p, bool onSide, double towardZ) {
    if (onSide) return normalized(Vec3{p.x, p.y, 0});
    return {0, 0, towardZ};
}

Hit makeHit(const Ray& ray, double t, bool onSide, bool inner) {
    const Vec3 p = ray.at(t);
    // A flat end faces against the ray's travel when entered, along it when left.
    const double endFacing = (ray.direction.z > 0) == inner ? 1.0 : -1.0;
    const Vec3 n = roundNormal(p, onSide, endFacing);
    // The returned normal points out of the material: as computed for the outer surface, reversed
    // for the bore of a cup.
    return {t, p, inner ? -n : n, inner};
}

}  // namespace

// The bounding radius reaches the rim corner from the middle of the axis: radius 0.2 and length 1
// give sqrt(0.04 + 0.25).
Cylinder::Cylinder(double radius, double z0, double z1)
    : radius_(radius), z0_(z0), z1_(z1), boundingRadius_(length(Vec2{radius, 0.5 * (z1 - z0)})) {}

std::optional<Hit> Cylinder::intersect(const Ray& ray, double tMax) const {
    const Interval in =
        intersectIntervals(roundInterval(ray, radius_), slabInterval(ray, z0_, z1_));
    // Only the entry is reported, so a ray that starts inside the solid gets no hit.
    if (in.empty() || in.enter < kMinT || in.enter > tMax) return std::nullopt;
    return makeHit(ray, in.enter, in.enterOnSide, false);
}

Cup::Cup(double outerRadius, double innerRadius, double height, double floorThickness)
    : outerRadius_(outerRadius),
      innerRadius_(innerRadius),
      height_(height),
      floorThickness_(floorThickness),
      boundingRadius_(length(Vec2{outerRadius, 0.5 * height})) {}

std::optional<Hit> Cup::intersect(const Ray& ray, double tMax) const {
    const Interval solid =
        intersectIntervals(roundInterval(ray, outerRadius_), slabInterval(ray, 0, height_));
    if (solid.empty()) return std::nullopt;
    // The bore runs from the floor up through the open end and beyond.
    const Interval bore = intersectIntervals(roundInterval(ray, innerRadius_),
                                             slabInterval(ray, floorThickness_, kInfinity));
    // The ray is already inside the bore when it reaches the outer solid, so it came in through
    // the open end; otherwise it strikes the outer wall, the bottom or the rim.
    const bool entersBore = !bore.empty() && bore.enter <= solid.enter && solid.enter < bore.exit;
    if (!entersBore) {
        if (solid.enter < kMinT || solid.enter > tMax) return std::nullopt;
        return makeHit(ray, solid.enter, solid.enterOnSide, false);
    }
    // Entered through the open end: the first wall is where the ray leaves the bore.
    if (bore.exit >= solid.exit || bore.exit < kMinT || bore.exit > tMax) return std::nullopt;
    return makeHit(ray, bore.exit, bore.exitOnSide, true);
}

Extrusion::Extrusion(Profile profile, double z0, double z1)
    : profile_(std::move(profile)),
      z0_(z0),
      z1_(z1),
      outlineRadius_(framegen::boundingRadius(profile_)),
      boundingRadius_(length(Vec2{outlineRadius_, 0.5 * (z1 - z0)})) {}

std::optional<Hit> Extrusion::intersect(const Ray& ray, double tMax) const {
    const Interval in =
        intersectIntervals(roundInterval(ray, outlineRadius_), slabInterval(ray, z0_, z1_));
    // The test uses the exit rather than the entry, so a ray starting inside the clip still
    // marches, beginning at kMinT.
    if (in.empty() || in.exit < kMinT || in.enter > tMax) return std::nullopt;
    // The profile distance is measured in the xy plane, so it is turned into a step along t by the
    // xy speed: d = 0.3 at speed 0.5 steps 0.9 * 0.6 = 0.54.
    const double speed2d = length(Vec2{ray.direction.x, ray.direction.y});
    const double tEnd = std::min(in.exit, tMax);
    double t = std::max(in.enter, kMinT);
    for (int step = 0; step < 400 && t <= tEnd; ++step) {
        const Vec3 p = ray.at(t);
        const double d = distanceTo(profile_, {p.x, p.y});
        if (d < 1e-5) {
            // Only a hit at the first sample of a ray entering through a flat end lies on that
            // end; every other hit is on the swept side.
            const bool onEnd = step == 0 && !in.enterOnSide && t == in.enter;
            const Vec3 n =
                onEnd ? Vec3{0, 0, ray.direction.z > 0 ? -1.0 : 1.0} : sideNormal({p.x, p.y});
            return Hit{t, p, n, false};
        }
        if (speed2d < 1e-12) return std::nullopt;  // the outline never comes nearer
        t += std::max(0.9 * d / speed2d, 1e-6);
    }
    // A grazing ray that uses up all 400 steps is reported as a miss.
    return std::nullopt;
}

// Central differences of the profile distance; the 2h divisor is dropped because the vector is
// normalised.
Vec3 Extrusion::sideNormal(Vec2 p) const {
    constexpr double h = 1e-5;
    const double dx = distanceTo(profile_, {p.x + h, p.y}) - distanceTo(profile_, {p.x - h, p.y});
    const double dy = distanceTo(profile_, {p.x, p.y + h}) - distanceTo(profile_, {p.x, p.y - h});
    return normalized(Vec3{dx, dy, 0});
}

Shape::Shape(const Transform& worldFromPart, ShapeKind kind)
    : worldFromPart_(worldFromPart), kind_(std::move(kind)) {
    std::visit(
        [this](const auto& shape) {
            bound_ = {worldFromPart_.point(shape.partCenter()), shape.boundingRadius()};
        },
        kind_);
}

std::optional<Hit> Shape::intersect(const Ray& worldRay, double tMax) const {
    // Cheap rejection by the bounding sphere before the exact test in the part's frame.
    if (!bound_.mayHit(worldRay, tMax)) return std::nullopt;
    const Ray partRay{worldFromPart_.inversePoint(worldRay.origin),
                      worldFromPart_.inverseVector(worldRay.direction)};
    return std::visit([&](const auto& shape) { return shape.intersect(partRay, tMax); }, kind_);
}

}  // namespace framegen
