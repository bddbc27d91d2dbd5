// The viewer program: the window system makes Form1's window and hands control to its Activate.
#include <cstdio>
#include <exception>

#include "Form1.h"
#include "Form1Description.h"
#include "TimedStepWait.h"

int main() {
    try {
        auto platform = platform::createPlatform(viewer::form1Description());
        viewer::TimedStepWait wait;
        viewer::Form1 form(*platform, wait);
        platform->run(form);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "h8viewer: %s\n", error.what());
        return 1;
    }
    return 0;
}
