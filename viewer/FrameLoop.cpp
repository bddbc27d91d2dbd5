// The frame loop: turns the command waiting in n into frame motion, one shown frame per pass.
#include "Form1.h"

namespace viewer {
namespace {

std::int16_t modulo24(int value) { return static_cast<std::int16_t>(value % frameCount); }

}  // namespace

void Form1::framePass() {
    // At most one command applies: each step leaves n at 1 or 0, which no later test looks for.
    if (n == -1) {  // run backward
        l = modulo24(l + 23);
        mm = 0;
        m = 1;
        n = 1;
    }
    if (n == 3) {  // run forward
        l = modulo24(l + 1);
        m = 0;
        mm = 1;
        n = 1;
    }
    if (n == -2) {  // step back, or stop where a run command left it running
        l = modulo24(l + 23 + m + mm);
        mm = 0;
        m = 0;
        n = 0;
    }
    if (n == 2) {  // step forward, or stop likewise
        l = modulo24(l + 1 - m - mm);
        mm = 0;
        m = 0;
        n = 0;
    }
    if (n != 0 && m == 0) l = modulo24(l + n);
    if (m == 1) l = modulo24(l + 23);
    show(frame(l));
    FrameDelay();
}

}  // namespace viewer
