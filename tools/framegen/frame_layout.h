#pragma once
// Where things go in a frame: its size and the box each view of the stereo pair may draw in.

#include "camera.h"

namespace framegen {

constexpr int kFrameWidth = 1024;
constexpr int kFrameHeight = 768;

// Their edges keep a whole 16-pixel block clear of the black bands (columns ..31, 504..528,
// 1018.., rows ..39, 672..), so that neither compression ringing nor colour upsampling carries
// light into the bands; the right box also stays inside the columns the window shows (..1013).
constexpr PixelBox kLeftBox{48, 48, 495, 655};
constexpr PixelBox kRightBox{544, 48, 1007, 655};

}  // namespace framegen
