#pragma once
// The stereo camera: two pinhole eyes with parallel axes, one for each half of the frame. The
// left half is the right eye's view and the right half the left eye's, for crossed viewing.

#include <vector>

#include "geometry.h"

namespace framegen {

enum class View { LeftImage = 0, RightImage = 1 };

// Inclusive pixel bounds.
struct PixelBox {
    int left, top, right, bottom;
};

// Where the middle of the two eyes is and which way both look.
struct CameraPlacement {
    Vec3 eye;
    Vec3 target;
    Vec3 up{0, 1, 0};

    Transform worldFromCamera() const;  // camera x right, y up, z along the view
};

// How far apart the two images of one point lie, in pixels, for the farthest and the nearest
// visible point.
struct Disparity {
    double farthest = 480;
    double nearest = 530;
};

class StereoRig {
public:
    StereoRig(const CameraPlacement& placement, double focal, double eyeSeparation,
              double leftCenterX, double rightCenterX, double centerY);

    Ray ray(View view, double column, double row) const;
    Vec2 project(View view, Vec3 world) const;  // column and row of a world point

private:
    Vec3 eyeOffset(View view) const;
    double centerX(View view) const;

    Transform worldFromCamera_;
    double focal_, eyeSeparation_, leftCenterX_, rightCenterX_, centerY_;
};

// Chooses focal length, eye separation and image centres so that the given points (camera frame,
// seen from the middle eye) fill the boxes and show the wanted disparities.
StereoRig fitStereoRig(const CameraPlacement& placement, const std::vector<Vec3>& cameraPoints,
                       const PixelBox& leftBox, const PixelBox& rightBox,
                       const Disparity& disparity);

}  // namespace framegen
