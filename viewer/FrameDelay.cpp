// The per-frame wait, and the one place where the running viewer lets input in.
#include <cmath>
#include <limits>

#include "Form1.h"

namespace viewer {

std::uint64_t countSteps(float k) {
    // The counter's 0 is counted before any comparison; 1 does not compare below NaN.
    if (std::isnan(k)) return 1;
    if (k < 0) return 0;
    const double whole = std::floor(static_cast<double>(k));
    // Beyond the widest count (k of 2^64 or more, or infinite) the wait outlasts the clock anyway.
    if (whole >= 0x1p64) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(whole) + 1;
}

void Form1::FrameDelay() {
    wait_.count(countSteps(k));
    platform_.doEvents();
}

}  // namespace viewer
