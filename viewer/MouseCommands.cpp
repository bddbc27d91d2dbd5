// The mouse: a click toggles the mouse mode, moves set the speed (mode 0) or step frames (mode 1),
// and a double click ends the viewer.
#include <cfenv>
#include <cmath>

#include "Form1.h"

namespace viewer {

void Form1::Picture1_Click() {
    if (nm == 0) {  // entering mode 1: keep the run state to put back on leaving it
        n1 = n;
        mm1 = mm;
        m1 = m;
    }
    nm = static_cast<std::int16_t>((nm + 1) % 2);
    if (nm == 0) {
        n = n1;
        mm = mm1;
        m = m1;
    }
}

void Form1::Picture1_DblClick() { endViewer(); }

void Form1::Picture1_MouseMove(std::int16_t, std::int16_t, float X, float Y) {
    if (nm == 0) {
        // The further right and down the pointer, the longer each frame waits.
        std::feclearexcept(FE_ALL_EXCEPT);
        // Both products are exact in double precision; only the stored result is rounded to single.
        const volatile float speed =
            static_cast<float>(static_cast<double>(X) * 10.0 * static_cast<double>(Y));
        // An infinite or NaN factor gives a product that is not finite without raising a flag.
        if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) || !std::isfinite(speed))
            platform_.raiseRuntimeError("Overflow");
        k = speed;
    }
    if (nm != 0) {
        k = 20000;
        n = Y >= yyy ? 2 : -2;  // down or level steps forward, up steps back
        yyy = Y;
    }
}

}  // namespace viewer
