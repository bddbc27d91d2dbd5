#pragma once
// The solid shapes the mechanism is built from. Each keeps its own part frame (z is its axis),
// precomputes what it can once, and answers where a ray first meets its surface.

#include <optional>
#include <variant>

#include "geometry.h"
#include "profiles.h"

namespace framegen {

struct Hit {
    double t = 0;
    Vec3 partPoint;      // where the ray met the surface, in the shape's own frame
    Vec3 partNormal;     // outward unit normal in the shape's own frame
    bool inner = false;  // on an inside surface (a cup's bore or floor)
};

// A solid round bar from z0 to z1 with flat ends.
class Cylinder {
public:
    Cylinder(double radius, double z0, double z1);
    std::optional<Hit> intersect(const Ray& partRay, double tMax) const;
    double boundingRadius() const { return boundingRadius_; }
    Vec3 partCenter() const { return {0, 0, 0.5 * (z0_ + z1_)}; }

private:
    double radius_, z0_, z1_, boundingRadius_;
};

// A round cup: closed at z = 0 by a floor of the given thickness, open at z = height.
class Cup {
public:
    Cup(double outerRadius, double innerRadius, double height, double floorThickness);
    std::optional<Hit> intersect(const Ray& partRay, double tMax) const;
    double boundingRadius() const { return boundingRadius_; }
    Vec3 partCenter() const { return {0, 0, 0.5 * height_}; }

private:
    double outerRadius_, innerRadius_, height_, floorThickness_, boundingRadius_;
};

// A flat outline swept from z0 to z1.
class Extrusion {
public:
    Extrusion(Profile profile, double z0, double z1);
    std::optional<Hit> intersect(const Ray& partRay, double tMax) const;
    double boundingRadius() const { return boundingRadius_; }
    Vec3 partCenter() const { return {0, 0, 0.5 * (z0_ + z1_)}; }

private:
    Vec3 sideNormal(Vec2 p) const;

    Profile profile_;
    double z0_, z1_, outlineRadius_, boundingRadius_;
};

using ShapeKind = std::variant<Cylinder, Cup, Extrusion>;

// A shape placed in the world, with a bounding sphere that lets most rays pass it by cheaply.
class Shape {
public:
    Shape(const Transform& worldFromPart, ShapeKind kind);
    std::optional<Hit> intersect(const Ray& worldRay, double tMax) const;
    const Transform& worldFromPart() const { return worldFromPart_; }
    const BoundingSphere& bound() const { return bound_; }

private:
    Transform worldFromPart_;
    ShapeKind kind_;
    BoundingSphere bound_;
};

}  // namespace framegen
