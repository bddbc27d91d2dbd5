// Start-up: the first stretch of the Activate handler.
#include "Form1.h"

namespace viewer {

void Form1::Form_Activate() {
    startUp();
    for (;;) framePass();
}

void Form1::startUp() {
    frames[0] = platform_.imageHolderPicture(1);
    show(frames[0]);
    // Input is handled once after each further frame, so the window answers while it fills its
    // store.
    for (int i = 1; i < frameCount; ++i) {
        frames[i] = platform_.imageHolderPicture(i + 1);
        platform_.doEvents();
    }
    // Whatever the handlers wrote to these meanwhile gives way to a forward run at the start count.
    n = 1;
    k = 1000000;
}

const platform::PictureRef& Form1::frame(int index) const {
    if (index < 0 || index >= frameCount) platform_.raiseRuntimeError("Subscript out of range");
    return frames[static_cast<std::size_t>(index)];
}

void Form1::show(const platform::PictureRef& picture) {
    const platform::Outcome status = platform_.showInPicture1(picture);
    if (!status.ok())
        platform_.raiseRuntimeError("setting the picture of Picture1 failed: " + status.failure);
}

}  // namespace viewer
