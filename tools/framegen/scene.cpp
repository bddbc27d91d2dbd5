#include "scene.h"

#include <limits>

namespace framegen {

std::optional<ObjectHit> Scene::nearest(const Ray& ray, int skip) const {
    std::optional<ObjectHit> best;
    double tMax = std::numeric_limits<double>::infinity();
    for (int i = 0; i < static_cast<int>(objects.size()); ++i) {
        if (i == skip) continue;
        if (auto hit = objects[i].shape.intersect(ray, tMax)) {
            tMax = hit->t;
            best = ObjectHit{*hit, i};
        }
    }
    return best;
}

double Scene::transmittance(const Ray& ray, double tMax) const {
    double light = 1;
    for (const Object& object : objects) {
        if (!object.shape.intersect(ray, tMax)) continue;
        light *= 1 - object.material.opacity;
        if (light == 0) break;
    }
    return light;
}

}  // namespace framegen
