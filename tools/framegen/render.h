#pragma once
// Turns a scene into the pixels of one frame: both views of the stereo pair on black.

#include <cstdint>
#include <vector>

#include "camera.h"
#include "frame_layout.h"
#include "scene.h"

namespace framegen {

struct Image {
    int width = kFrameWidth, height = kFrameHeight;
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(3 * kFrameWidth * kFrameHeight, 0);
};

struct RenderSettings {
    int samplesPerSide = 4;  // supersampling grid per pixel
    unsigned threads = 0;    // 0: one per core
};

Image renderFrame(const Scene& scene, const StereoRig& rig, const RenderSettings& settings);

}  // namespace framegen
