#include "PointerTranslator.h"

#include <cstdlib>

#include "PictureBoxLayout.h"

namespace platform {

namespace lay = platform::layout;

void PointerTranslator::press(MouseButton button, int x, int y, std::chrono::milliseconds time,
                              bool systemDoubleClick) {
    if (!lay::overVisibleInnerArea(x, y)) {
        // The border, or nothing of the picture: no click, and no pair with the press before.
        lastPress_.reset();
        return;
    }
    heldInside_ |= bit(button);
    if (completesDoubleClick(button, x, y, time, systemDoubleClick)) {
        // The second press of a double click is the double click; its release makes no click,
        // and a third press starts a new pair.
        lastPress_.reset();
        clickPending_.reset();
        form_.Picture1_DblClick();
        return;
    }
    lastPress_ = Press{button, x, y, time};
    clickPending_ = button;
}

void PointerTranslator::release(MouseButton button, int x, int y) {
    heldInside_ &= ~bit(button);
    if (clickPending_ != button) return;
    clickPending_.reset();
    if (lay::overVisibleInnerArea(x, y)) form_.Picture1_Click();
}

void PointerTranslator::captureLost() {
    heldInside_ = 0;
    clickPending_.reset();
}

void PointerTranslator::move(int x, int y, std::int16_t buttons, std::int16_t shift) {
    // Over the picture, or anywhere while a button pressed over it is held.
    if (!capturing() && !lay::overVisibleInnerArea(x, y)) return;
    form_.Picture1_MouseMove(buttons, shift, lay::scaleX(x - lay::innerLeft),
                             lay::scaleY(y - lay::innerTop));
}

bool PointerTranslator::completesDoubleClick(MouseButton button, int x, int y,
                                             std::chrono::milliseconds time,
                                             bool systemDoubleClick) {
    if (!rule_.timed) return systemDoubleClick;
    if (!lastPress_ || lastPress_->button != button) return false;
    const auto elapsed = time - lastPress_->time;
    return elapsed >= elapsed.zero() && elapsed <= rule_.time &&
           std::abs(x - lastPress_->x) <= rule_.distance &&
           std::abs(y - lastPress_->y) <= rule_.distance;
}

}  // namespace platform
