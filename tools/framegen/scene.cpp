/*
 * Answers two ray queries over the scene's groups: the nearest surface hit, and how much light
 * survives along a segment. Both test a group's bounding sphere first and then its objects in
 * index order.
 */
#include "scene.h"

#include <limits>

namespace framegen {

std::optional<ObjectHit> Scene::nearest(const Ray& ray, int skip) const {
    std::optional<ObjectHit> best;
    double tMax = std::numeric_limits<double>::infinity();
    for (const Group& group : groups) {
        if (!group.bound.mayHit(ray, tMax)) continue;
        for (int i = group.first; i < group.end; ++i) {
            if (i == skip) continue;
            if (auto hit = objects[i].shape.intersect(ray, tMax)) {
                // Shrinking tMax to each hit makes later spheres and shapes reject anything
                // farther, so the last hit kept is the nearest.
                tMax = hit->t;
                best = ObjectHit{*hit, i};
            }
        }
    }
    return best;
}

double Scene::transmittance(const Ray& ray, double tMax) const {
    double light = 1;
    for (const Group& group : groups) {
        if (!group.bound.mayHit(ray, tMax)) continue;
        for (int i = group.first; i < group.end; ++i) {
            if (!objects[i].shape.intersect(ray, tMax)) continue;
            // Each object counts once, however many of its surfaces the segment crosses; an opaque
            // one gives zero and ends the search.
            light *= 1 - objects[i].material.opacity;
            if (light == 0) return 0;
        }
    }
    return light;
}

}  // namespace framegen
