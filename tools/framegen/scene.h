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

// Parts that stand close together, tested as one before any of them is.
struct Group {
    BoundingSphere bound;
    int first = 0, end = 0;  // object indices
};

struct Scene {
    std::vector<Object> objects;
    std::vector<Group> groups;

    // Starts a new group; parts added from now on join it.
    void beginGroup() {
        groups.push_back({{}, static_cast<int>(objects.size()), static_cast<int>(objects.size())});
    }

    void add(const Transform& worldFromPart, ShapeKind shape, const Material& material) {
        if (groups.empty()) beginGroup();
        objects.push_back({Shape(worldFromPart, std::move(shape)), material});
        Group& group = groups.back();
        group.bound = group.bound.enclosing(objects.back().shape.bound());
        group.end = static_cast<int>(objects.size());
    }

    // The nearest surface along the ray, passing through the object `skip` if it is given.
    std::optional<ObjectHit> nearest(const Ray& ray, int skip = -1) const;

    // How much light gets through to the end of the segment: translucent parts dim it, opaque
    // ones stop it.
    double transmittance(const Ray& ray, double tMax) const;
};

}  // namespace framegen
