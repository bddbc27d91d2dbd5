#pragma once
// The camera for the whole cycle. It is framed on what is visible over all frames, so that it is
// the same for every frame whichever frames are rendered.

#include "camera.h"
#include "mechanism.h"

namespace framegen {

StereoRig frameCamera(unsigned threads, const Dimensions& dims = {});

}  // namespace framegen
