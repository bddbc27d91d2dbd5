#include "render.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "parallel.h"

namespace framegen {
namespace {

struct Light {
    Vec3 toward;  // unit vector pointing at the light
    double intensity;
    bool castsShadows;
};

const Light kKey{normalized({-0.6, 0.75, 0.45}), 0.95, true};
const Light kFill{normalized({0.75, 0.15, 0.6}), 0.3, false};
constexpr double kKeySpread = 0.03;      // soft shadow edges: the key light is not a point
constexpr double kOcclusionReach = 0.7;  // world units
constexpr int kMaxLayers = 4;            // translucent layers seen through before giving up

Vec3 facing(Vec3 n, Vec3 direction) { return dot(n, direction) > 0 ? -n : n; }

// One sub-pixel sample's place on the key light's disc, also used for its occlusion ray.
struct Sample {
    double lightU, lightV;  // in [0, 1)
};

// Direction to the key light for one sample, spread over a small disc for soft shadows.
Vec3 keyDirection(const Sample& sample) {
    const Vec2 d = kKeySpread * squareToDisc(sample.lightU, sample.lightV);
    const Mat3 frame = rotationZTo(kKey.toward);
    return normalized(kKey.toward + d.x * frame.c0 + d.y * frame.c1);
}

Vec3 trace(const Scene& scene, const Ray& ray, const Sample& sample, int skip, int layer);

// Cosine-weighted direction about n (a disc point lifted onto the hemisphere); the sample's
// coordinates are used the other way round from the light's, so that the two do not move in step.
Vec3 occlusionDirection(Vec3 n, const Sample& sample) {
    const Vec2 d = squareToDisc(sample.lightV, sample.lightU);
    const Mat3 frame = rotationZTo(n);
    return normalized(d.x * frame.c0 + d.y * frame.c1 +
                      std::sqrt(std::max(0.0, 1 - dot(d, d))) * frame.c2);
}

struct Lighting {
    double diffuse = 0;    // multiplies the surface colour
    double highlight = 0;  // added white
};

Lighting light(const Scene& scene, Vec3 p, Vec3 n, Vec3 view, const Material& m,
               const Sample& sample) {
    // Light from the sky and the fill reaches into a crevice less: one short occlusion ray.
    const double open = scene.transmittance({p, occlusionDirection(n, sample)}, kOcclusionReach);
    Lighting result{(0.16 + 0.08 * n.y) * (0.35 + 0.65 * open), 0};
    for (const Light& source : {kKey, kFill}) {
        const Vec3 toward = source.castsShadows ? keyDirection(sample) : source.toward;
        const double lambert = dot(n, toward);
        if (lambert <= 0) continue;
        const double lit =
            source.intensity *
            (source.castsShadows ? scene.transmittance({p, toward}, 1e30) : 0.5 + 0.5 * open);
        result.diffuse += lit * lambert;
        const Vec3 half = normalized(toward - view);
        result.highlight += lit * m.specular * powInt(std::max(0.0, dot(n, half)), m.shininess);
    }
    return result;
}

Vec3 shadeHit(const Scene& scene, const Ray& ray, const ObjectHit& found, const Sample& sample,
              int layer) {
    const Object& object = scene.objects[found.object];
    const Transform& worldFromPart = object.shape.worldFromPart();
    const SurfaceSample surface = sampleSurface(object.material, found.hit);
    const Vec3 geometric = facing(worldFromPart.vector(found.hit.partNormal), ray.direction);
    const Vec3 n = facing(worldFromPart.vector(surface.partNormal), ray.direction);
    const Vec3 p = ray.at(found.hit.t) + 1e-4 * geometric;
    const Material& m = object.material;
    const Lighting lit = light(scene, p, n, ray.direction, m, sample);
    const Vec3 gloss{lit.highlight, lit.highlight, lit.highlight};
    const Vec3 own = lit.diffuse * surface.albedo;
    if (m.opacity >= 1) return own + gloss;
    // Translucent: the surface's own colour over what lies behind it, with its full gloss.
    const Vec3 behind =
        trace(scene, {p - 2e-4 * geometric, ray.direction}, sample, found.object, layer + 1);
    return m.opacity * own + (1 - m.opacity) * behind + gloss;
}

Vec3 trace(const Scene& scene, const Ray& ray, const Sample& sample, int skip, int layer) {
    if (layer >= kMaxLayers) return {};
    const auto found = scene.nearest(ray, skip);
    if (!found) return {};  // black background
    return shadeHit(scene, ray, *found, sample, layer);
}

std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::lround(255 * std::clamp(v, 0.0, 1.0)));
}

// Averages a jittered grid of samples over the pixel.
Vec3 renderPixel(const Scene& scene, const StereoRig& rig, View view, int column, int row, int n) {
    Vec3 sum;
    const std::uint32_t pixelSeed = hashCombine(static_cast<std::uint32_t>(column), row);
    for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
            const std::uint32_t seed =
                hashCombine(pixelSeed, static_cast<std::uint32_t>((sy * n + sx) * 2) +
                                           static_cast<std::uint32_t>(view));
            const double jx = (sx + unitFromHash(hashCombine(seed, 3))) / n;
            const double jy = (sy + unitFromHash(hashCombine(seed, 4))) / n;
            // Every pixel covers all n x n cells of the light's disc once, in an order shifted
            // per pixel, so that soft shadow edges come out smooth rather than speckled.
            const int cell = (sy * n + sx + static_cast<int>(pixelSeed % (n * n))) % (n * n);
            const Sample sample{(cell % n + unitFromHash(hashCombine(seed, 1))) / n,
                                (cell / n + unitFromHash(hashCombine(seed, 2))) / n};
            sum += trace(scene, rig.ray(view, column + jx, row + jy), sample, -1, 0);
        }
    }
    return (1.0 / (n * n)) * sum;
}

void renderRow(const Scene& scene, const StereoRig& rig, const RenderSettings& settings, int row,
               Image& image) {
    for (auto [view, box] :
         {std::pair{View::LeftImage, kLeftBox}, std::pair{View::RightImage, kRightBox}}) {
        for (int column = box.left; column <= box.right; ++column) {
            const Vec3 c = renderPixel(scene, rig, view, column, row, settings.samplesPerSide);
            std::uint8_t* out =
                &image.rgb[3 * (static_cast<std::size_t>(row) * image.width + column)];
            out[0] = toByte(c.x), out[1] = toByte(c.y), out[2] = toByte(c.z);
        }
    }
}

}  // namespace

Image renderFrame(const Scene& scene, const StereoRig& rig, const RenderSettings& settings) {
    Image image;
    const int rows = kLeftBox.bottom - kLeftBox.top + 1;
    parallelFor(rows, settings.threads,
                [&](int i) { renderRow(scene, rig, settings, kLeftBox.top + i, image); });
    return image;
}

}  // namespace framegen
