#pragma once
// Figures of the real program as a user runs it, in the benchmark's own X session (Xvfb and mwm):
// time from exec to frame 0 on screen, beside feh's first image of the same files, CPU of the
// viewer and the X server while it plays, its peak memory, and the frames it sends a second at the
// start pace and with the pointer at rest over the picture.

#include <string>

#include "FiguresTable.h"
#include "XSession.h"

namespace bench {

struct WholeProgramPlan {
    std::string program;          // the viewer to run
    std::string framesDirectory;  // frame00.jpg to frame23.jpg, for feh
    int startUpRuns = 15;
    int cpuSeconds = 20;
    int paceSeconds = 4;  // frames counted at each pointer position
    int paceRounds = 5;
};

void measureWholeProgram(e2e::XSession& session, const WholeProgramPlan& plan, FiguresTable& table);

}  // namespace bench
