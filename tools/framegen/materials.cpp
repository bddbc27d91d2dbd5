#include "materials.h"

#include <cmath>

#include "noise.h"

namespace framegen {
namespace {

constexpr double kGrooveHalfWidth = 0.03;
constexpr double kEdgeRound = 0.06;  // width of the rounded edge round a flat end
constexpr int kNeedles = 22;         // rollers round a bearing

Vec3 rgb(double r, double g, double b) { return {r / 255.0, g / 255.0, b / 255.0}; }

// A fine, uneven cast surface: two octaves of noise darken and tilt it.
SurfaceSample grain(const Material& m, const Hit& hit) {
    const Vec3 p = 38.0 * hit.partPoint;
    const double coarse = valueNoise(p, 11);
    const double n = 0.65 * coarse + 0.35 * valueNoise(2.7 * p, 12);
    constexpr double e = 0.25;
    const double nx = valueNoise(p + Vec3{e, 0, 0}, 11) - coarse;
    const double ny = valueNoise(p + Vec3{0, e, 0}, 11) - coarse;
    const double nz = valueNoise(p + Vec3{0, 0, e}, 11) - coarse;
    const Vec3 tilt = Vec3{nx, ny, nz} - dot(Vec3{nx, ny, nz}, hit.partNormal) * hit.partNormal;
    return {(0.86 + 0.28 * n) * m.albedo, normalized(hit.partNormal - 0.35 * tilt)};
}

// Machined cast metal: faint broad mottling and a fine even tooth.
SurfaceSample cast(const Material& m, const Hit& hit) {
    const double broad = valueNoise(5.0 * hit.partPoint, 21);
    const double fine = valueNoise(60.0 * hit.partPoint, 22);
    return {(0.9 + 0.12 * broad + 0.06 * fine) * m.albedo, hit.partNormal};
}

// Inside a ring groove the round side turns its face up or down and lies in shade.
SurfaceSample grooved(const Material& m, SurfaceSample s, const Hit& hit) {
    const bool roundSide = std::fabs(hit.partNormal.z) < 0.5 && !hit.inner;
    if (!roundSide) return s;
    for (int i = 0; i < m.grooveCount; ++i) {
        const double offset = (hit.partPoint.z - m.grooves[i]) / kGrooveHalfWidth;
        if (std::fabs(offset) < 1) {
            const Vec3 wall = normalized(s.partNormal + Vec3{0, 0, 1.6 * offset});
            return {0.45 * s.albedo, wall};
        }
    }
    return s;
}

// A flat end turns outwards near its rim, so the edge catches a highlight as a real, slightly
// rounded edge would.
SurfaceSample roundedEdge(const Material& m, SurfaceSample s, const Hit& hit) {
    const bool flatEnd = std::fabs(hit.partNormal.z) > 0.5;
    const double r = length(Vec2{hit.partPoint.x, hit.partPoint.y});
    const double into = (r - (m.edgeRadius - kEdgeRound)) / kEdgeRound;
    if (!flatEnd || m.edgeRadius <= 0 || into <= 0) return s;
    const Vec3 outward{hit.partPoint.x / r, hit.partPoint.y / r, 0};
    return {s.albedo, normalized(s.partNormal + 1.2 * into * outward)};
}

// Needle rollers round the bore: rounded stripes along the axis.
SurfaceSample needles(const Material& m, const Hit& hit) {
    const Vec2 across{hit.partPoint.x, hit.partPoint.y};
    const double r = length(across);
    if (std::fabs(hit.partNormal.z) > 0.5) {
        const double ring = std::fmod(r * 40.0, 1.0) < 0.5 ? 1.0 : 0.75;
        return {ring * m.albedo, hit.partNormal};
    }
    const Vec2 roller = complexPower((1 / r) * across, kNeedles);  // cosine and sine of 22 angles
    const Vec3 tangent{-across.y / r, across.x / r, 0};
    const Vec3 n = normalized(hit.partNormal + 0.5 * roller.y * tangent);
    return {(0.8 + 0.3 * roller.x) * m.albedo, n};
}

}  // namespace

SurfaceSample sampleSurface(const Material& m, const Hit& hit) {
    switch (m.detail) {
        case Detail::Grain:
            return roundedEdge(m, grooved(m, grain(m, hit), hit), hit);
        case Detail::Cast:
            return cast(m, hit);
        case Detail::Needles:
            return needles(m, hit);
        case Detail::None:
            break;
    }
    return {m.albedo, hit.partNormal};
}

namespace materials {

Material piston() {
    Material m{rgb(170, 128, 82), 0.35, 24, 1, Detail::Grain};
    return m;
}

Material khaki() { return {rgb(160, 148, 114), 0.4, 40, 1, Detail::Cast}; }

Material rod() { return {rgb(150, 146, 136), 0.6, 60}; }

Material bearing() { return {rgb(58, 58, 61), 0.5, 50, 1, Detail::Needles}; }

Material link() { return {rgb(165, 250, 165), 0.5, 60, 0.5}; }

}  // namespace materials

}  // namespace framegen
