#include "render.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "noise.h"

namespace framegen {
namespace {

// Obliquely from the front, above and left: the front end comes to the lower right.
const CameraPlacement kViewpoint{{-14.8, 11.4, 21.6}, {0, 0, 0.35}};

// The probe that frames the camera looks this far off the axis, in each direction.
constexpr double kProbeHalfWidth = 0.3, kProbeHalfHeight = 0.36, kProbeStep = 0.0015;
constexpr int kFitMargin = 4;  // pixels, for the probe's coarser sampling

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

unsigned threadCount(unsigned wanted) {
    if (wanted > 0) return wanted;
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs body(i) for every i in [0, count) on several threads; each call owns its own output.
void parallelFor(int count, unsigned threads, const std::function<void(int)>& body) {
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threadCount(threads); ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < count; i = next++) body(i);
        });
    }
    for (std::thread& worker : workers) worker.join();
}

// Seen from the middle eye: the hits on the probe grid that lie on an outline or are nearest
// or farthest, the only ones that can decide the framing.
std::vector<Vec3> probeOutline(const Scene& scene, const Transform& worldFromCamera) {
    const int columns = static_cast<int>(2 * kProbeHalfWidth / kProbeStep) + 1;
    const int rows = static_cast<int>(2 * kProbeHalfHeight / kProbeStep) + 1;
    std::vector<double> depth(static_cast<std::size_t>(columns) * rows, -1);
    std::vector<Vec3> hits(depth.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Vec3 direction{-kProbeHalfWidth + c * kProbeStep,
                                 -kProbeHalfHeight + r * kProbeStep, 1};
            const Ray ray{worldFromCamera.translation,
                          normalized(worldFromCamera.vector(direction))};
            if (auto hit = scene.nearest(ray)) {
                const Vec3 p = worldFromCamera.inversePoint(ray.at(hit->hit.t));
                depth[r * columns + c] = p.z;
                hits[r * columns + c] = p;
            }
        }
    }
    std::vector<Vec3> outline;
    auto missed = [&](int r, int c) {
        return r < 0 || c < 0 || r >= rows || c >= columns || depth[r * columns + c] < 0;
    };
    std::size_t nearest = 0, farthest = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::size_t i = r * columns + c;
            if (depth[i] < 0) continue;
            if (depth[nearest] < 0 || depth[i] < depth[nearest]) nearest = i;
            if (depth[i] > depth[farthest]) farthest = i;
            if (missed(r - 1, c) || missed(r + 1, c) || missed(r, c - 1) || missed(r, c + 1)) {
                outline.push_back(hits[i]);
            }
        }
    }
    if (depth[nearest] >= 0) outline.insert(outline.end(), {hits[nearest], hits[farthest]});
    return outline;
}

PixelBox shrunk(const PixelBox& box, int margin) {
    return {box.left + margin, box.top + margin, box.right - margin, box.bottom - margin};
}

Vec3 facing(Vec3 n, Vec3 direction) { return dot(n, direction) > 0 ? -n : n; }

// One sub-pixel sample: its own hash seed and its stratum of the key light's disc.
struct Sample {
    std::uint32_t seed;
    double lightU, lightV;  // in [0, 1): radius squared and angle on the disc
};

// Direction to the key light for one sample, spread over a small disc for soft shadows.
Vec3 keyDirection(const Sample& sample) {
    const double a = 2 * kPi * sample.lightV;
    const double r = kKeySpread * std::sqrt(sample.lightU);
    const Mat3 frame = rotationZTo(kKey.toward);
    return normalized(kKey.toward + r * std::cos(a) * frame.c0 + r * std::sin(a) * frame.c1);
}

Vec3 trace(const Scene& scene, const Ray& ray, const Sample& sample, int skip, int layer);

// Cosine-weighted direction about n for the sample's cell; the cell's coordinates are used the
// other way round from the light's, so that the two do not move in step.
Vec3 occlusionDirection(Vec3 n, const Sample& sample) {
    const double a = 2 * kPi * sample.lightU;
    const double r = std::sqrt(sample.lightV);
    const Mat3 frame = rotationZTo(n);
    return normalized(r * std::cos(a) * frame.c0 + r * std::sin(a) * frame.c1 +
                      std::sqrt(std::max(0.0, 1 - r * r)) * frame.c2);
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
        result.highlight += lit * m.specular * std::pow(std::max(0.0, dot(n, half)), m.shininess);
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
            const Sample sample{seed, (cell % n + unitFromHash(hashCombine(seed, 1))) / n,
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

StereoRig frameCamera(const RenderSettings& settings, const Dimensions& dims) {
    const Transform worldFromCamera = kViewpoint.worldFromCamera();
    std::vector<std::vector<Vec3>> perFrame(kFrameCount);
    parallelFor(kFrameCount, settings.threads, [&](int frame) {
        perFrame[frame] = probeOutline(buildScene(poseAt(frame, dims), dims), worldFromCamera);
    });
    std::vector<Vec3> points;
    for (const auto& outline : perFrame)
        points.insert(points.end(), outline.begin(), outline.end());
    return fitStereoRig(kViewpoint, points, shrunk(kLeftBox, kFitMargin),
                        shrunk(kRightBox, kFitMargin), Disparity{});
}

Image renderFrame(const Scene& scene, const StereoRig& rig, const RenderSettings& settings) {
    Image image;
    const int rows = kLeftBox.bottom - kLeftBox.top + 1;
    parallelFor(rows, settings.threads,
                [&](int i) { renderRow(scene, rig, settings, kLeftBox.top + i, image); });
    return image;
}

}  // namespace framegen
