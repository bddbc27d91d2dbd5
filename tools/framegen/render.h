#pragma once
// Turns a scene into the pixels of one frame: both views of the stereo pair on black.

#include <cstdint>
#include <vector>

#include "camera.h"
#include "mechanism.h"
#include "scene.h"

namespace framegen {

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

// Where each view may draw. Their edges keep a whole 16-pixel block clear of the black bands,
// so that neither compression ringing nor colour upsampling carries light into the bands.
constexpr PixelBox kLeftBox{48, 48, 495, 655};
constexpr PixelBox kRightBox{544, 48, 1007, 655};

struct Image {
    int width = kFrameWidth, height = kFrameHeight;
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(3 * kFrameWidth * kFrameHeight, 0);
};

struct RenderSettings {
    int samplesPerSide = 4;  // supersampling grid per pixel
    unsigned threads = 0;    // 0: one per core
};

// The camera for the whole cycle: framed on what is visible over all frames, so that it is the
// same for every frame whichever frames are rendered.
StereoRig frameCamera(const RenderSettings& settings, const Dimensions& dims = {});

Image renderFrame(const Scene& scene, const StereoRig& rig, const RenderSettings& settings);

}  // namespace framegen
