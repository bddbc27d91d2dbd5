// The per-frame wait, and the one place where the running viewer lets input in.
#include <cmath>

#include "Form1.h"

namespace viewer {

std::uint64_t countSteps(float k) {
    if (k < 0) return 0;
    return static_cast<std::uint64_t>(std::floor(static_cast<double>(k))) + 1;
}

void Form1::FrameDelay() {
    wait_.count(countSteps(k));
    platform_.doEvents();
}

}  // namespace viewer
