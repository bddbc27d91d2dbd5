#pragma once
// Everything a frame's renderer needs to know about the world: the placed parts and the lights.

#include <optional>
#include <vector>

#include "materials.h"
#include "shapes.h"

namespace framegen {

struct Object {
    Shape shape;
    Material material;
};

struct ObjectHit {
    Hit hit;
    int object = -1;
};

struct Scene {
    std::vector<Object> objects;

    void add(const Transform& worldFromPart, ShapeKind shape, const Material& material) {
        objects.push_back({Shape(worldFromPart, std::move(shape)), material});
    }

    // The nearest surface along the ray, passing through the object `skip` if it is given.
    std::optional<ObjectHit> nearest(const Ray& ray, int skip = -1) const;

    // How much light gets through to the end of the segment: translucent parts dim it, opaque
    // ones stop it.
    double transmittance(const Ray& ray, double tMax) const;
};

}  // namespace framegen
