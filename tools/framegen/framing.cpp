#include "framing.h"

#include <vector>

#include "frame_layout.h"
#include "parallel.h"

namespace framegen {
namespace {

// Obliquely from the front, above and left: the front end comes to the lower right. High enough
// that the left gear hides the lower bank's right back piston.
const CameraPlacement kViewpoint{{-14.8, 19, 21.6}, {0, 0, 0.35}};

// The probe looks this far off the axis (as a slope) in each direction, in steps of about two
// pixels of the final frame.
constexpr double kProbeHalfWidth = 0.3, kProbeHalfHeight = 0.36, kProbeStep = 0.0015;
constexpr int kFitMargin = 4;  // pixels, for the probe's coarser sampling

// What the middle eye sees on the probe grid: camera-frame hit points, negative depth where the
// ray meets nothing.
struct ProbeGrid {
    int columns = static_cast<int>(2 * kProbeHalfWidth / kProbeStep) + 1;
    int rows = static_cast<int>(2 * kProbeHalfHeight / kProbeStep) + 1;
    std::vector<Vec3> points =
        std::vector<Vec3>(static_cast<std::size_t>(columns) * rows, Vec3{0, 0, -1});

    bool hit(int r, int c) const {
        return r >= 0 && c >= 0 && r < rows && c < columns && points[r * columns + c].z > 0;
    }
};

ProbeGrid probe(const Scene& scene, const Transform& worldFromCamera) {
    ProbeGrid grid;
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            const Vec3 slope{-kProbeHalfWidth + c * kProbeStep, -kProbeHalfHeight + r * kProbeStep,
                             1};
            const Ray ray{worldFromCamera.translation, normalized(worldFromCamera.vector(slope))};
            if (auto found = scene.nearest(ray)) {
                grid.points[r * grid.columns + c] =
                    worldFromCamera.inversePoint(ray.at(found->hit.t));
            }
        }
    }
    return grid;
}

// The only points that can decide the framing: those on an outline, the nearest and the
// farthest.
std::vector<Vec3> decisivePoints(const ProbeGrid& grid) {
    std::vector<Vec3> points;
    const Vec3* nearest = nullptr;
    const Vec3* farthest = nullptr;
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.columns; ++c) {
            if (!grid.hit(r, c)) continue;
            const Vec3& p = grid.points[r * grid.columns + c];
            if (!nearest || p.z < nearest->z) nearest = &p;
            if (!farthest || p.z > farthest->z) farthest = &p;
            if (!grid.hit(r - 1, c) || !grid.hit(r + 1, c) || !grid.hit(r, c - 1) ||
                !grid.hit(r, c + 1)) {
                points.push_back(p);
            }
        }
    }
    if (nearest) points.insert(points.end(), {*nearest, *farthest});
    return points;
}

PixelBox shrunk(const PixelBox& box, int margin) {
    return {box.left + margin, box.top + margin, box.right - margin, box.bottom - margin};
}

}  // namespace

StereoRig frameCamera(unsigned threads, const Dimensions& dims) {
    const Transform worldFromCamera = kViewpoint.worldFromCamera();
    std::vector<std::vector<Vec3>> perFrame(kFrameCount);
    parallelFor(kFrameCount, threads, [&](int frame) {
        perFrame[frame] =
            decisivePoints(probe(buildScene(poseAt(frame, dims), dims), worldFromCamera));
    });
    std::vector<Vec3> points;
    for (const auto& some : perFrame) points.insert(points.end(), some.begin(), some.end());
    return fitStereoRig(kViewpoint, points, shrunk(kLeftBox, kFitMargin),
                        shrunk(kRightBox, kFitMargin), Disparity{});
}

}  // namespace framegen
