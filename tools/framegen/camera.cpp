/*
 * Builds the stereo camera as a rigid camera frame plus two eyes set half the eye separation
 * either side along its x axis, each with its own image centre. ray turns a pixel into a world ray
 * and project turns a world point back into that pixel. fitStereoRig takes points already in the
 * middle eye's camera frame and picks focal length, separation and centres from them.
 */
#include "camera.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace framegen {

// Columns are right, up and forward; up is rebuilt as right × forward so the three stay
// orthonormal when the given up is not perpendicular to the view, but the given up must not be
// parallel to it.
Transform CameraPlacement::worldFromCamera() const {
    const Vec3 forward = normalized(target - eye);
    const Vec3 right = normalized(cross(forward, up));
    return {{right, cross(right, forward), forward}, eye};
}

StereoRig::StereoRig(const CameraPlacement& placement, double focal, double eyeSeparation,
                     double leftCenterX, double rightCenterX, double centerY)
    : worldFromCamera_(placement.worldFromCamera()),
      focal_(focal),
      eyeSeparation_(eyeSeparation),
      leftCenterX_(leftCenterX),
      rightCenterX_(rightCenterX),
      centerY_(centerY) {}

// The left image belongs to the right eye.
Vec3 StereoRig::eyeOffset(View view) const {
    const double side = view == View::LeftImage ? 0.5 : -0.5;
    return {side * eyeSeparation_, 0, 0};
}

double StereoRig::centerX(View view) const {
    return view == View::LeftImage ? leftCenterX_ : rightCenterX_;
}

Ray StereoRig::ray(View view, double column, double row) const {
    // Rows grow downwards, hence the flipped y; the pixel at the view's centre maps to (0, 0, 1),
    // straight along the view.
    const Vec3 direction{(column - centerX(view)) / focal_, (centerY_ - row) / focal_, 1};
    return {worldFromCamera_.point(eyeOffset(view)),
            normalized(worldFromCamera_.vector(direction))};
}

Vec2 StereoRig::project(View view, Vec3 world) const {
    // Inverse of ray: a point at depth p.z in the eye's frame lands focal / p.z pixels per unit
    // from the centre, so it needs p.z > 0.
    const Vec3 p = worldFromCamera_.inversePoint(world) - eyeOffset(view);
    return {centerX(view) + focal_ * p.x / p.z, centerY_ - focal_ * p.y / p.z};
}

namespace {

struct Range {
    // Starts inverted so that the first add sets both ends.
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void add(double v) { low = std::min(low, v), high = std::max(high, v); }
};

}  // namespace

StereoRig fitStereoRig(const CameraPlacement& placement, const std::vector<Vec3>& points,
                       const PixelBox& leftBox, const PixelBox& rightBox,
                       const Disparity& disparity) {
    if (points.empty()) throw std::runtime_error("nothing in view to frame");
    Range depth, slopeY;
    for (const Vec3& p : points) depth.add(p.z), slopeY.add(p.y / p.z);
    // Disparity is offset + focal * separation / depth; the two wanted values fix both terms.
    const double focalTimesSeparation =
        (disparity.nearest - disparity.farthest) / (1 / depth.low - 1 / depth.high);
    // With farthest 480, nearest 530 and depths 10 to 20: focal × separation = 50 / (0.1 − 0.05) =
    // 1000 and offset = 480 − 1000 / 20 = 430, so the nearest point gets 430 + 100 = 530.
    const double offset = disparity.farthest - focalTimesSeparation / depth.high;
    const int rows = leftBox.bottom - leftBox.top;
    // Starts where the vertical slopes exactly span the box's rows; each pass only lowers focal,
    // so the vertical fit holds, and the 0.5 % steps stop at the first focal at which both images
    // fit across.
    double focal = rows / (slopeY.high - slopeY.low);
    for (;; focal *= 0.995) {
        // Columns relative to the left image's centre, in each image.
        Range left, right;
        for (const Vec3& p : points) {
            const double column = focal * p.x / p.z;
            // The left image's eye sits at +separation / 2 and shifts a point by −focal ×
            // separation / (2z), the right image's the other way plus the centre offset, so their
            // difference is offset + focal × separation / z.
            left.add(column - 0.5 * focalTimesSeparation / p.z);
            right.add(offset + column + 0.5 * focalTimesSeparation / p.z);
        }
        // low and high bound the left centre that keeps both images inside their boxes; an empty
        // interval means the images are still too wide.
        const double low = std::max(leftBox.left - left.low, rightBox.left - right.low);
        const double high = std::min(leftBox.right - left.high, rightBox.right - right.high);
        if (low <= high) {
            const double leftCenterX = 0.5 * (low + high);
            // Centres the slope range on the box: with the unshrunk focal the highest slope lands
            // on the top row and the lowest on the bottom.
            const double centerY =
                0.5 * (leftBox.top + leftBox.bottom) + 0.5 * focal * (slopeY.high + slopeY.low);
            // Separation comes from the fixed product, so lowering focal leaves every disparity
            // unchanged.
            return StereoRig(placement, focal, focalTimesSeparation / focal, leftCenterX,
                             leftCenterX + offset, centerY);
        }
    }
}

}  // namespace framegen
