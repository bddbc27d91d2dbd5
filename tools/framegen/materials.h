#pragma once
// What the parts are made of: base colour, gloss, opacity and the fine surface detail that the
// geometry leaves out (grain, ring grooves, bearing needles).

#include <array>

#include "geometry.h"
#include "shapes.h"

namespace framegen {

enum class Detail { None, Grain, Cast, Needles };

struct Material {
    Vec3 albedo;  // display-space colour in 0..1
    double specular = 0.3;
    int shininess = 30;
    double opacity = 1;
    Detail detail = Detail::None;
    std::array<double, 3> grooves{};  // heights along the part axis of ring grooves, if any
    int grooveCount = 0;
    double edgeRadius = 0;  // if set, the flat ends are rounded off towards this radius
};

// The colour and the normal (in the part frame) that lighting sees at a hit.
struct SurfaceSample {
    Vec3 albedo;
    Vec3 partNormal;
};

SurfaceSample sampleSurface(const Material& material, const Hit& hit);

namespace materials {
Material piston();
Material khaki();
Material rod();
Material bearing();
Material link();
}  // namespace materials

}  // namespace framegen
