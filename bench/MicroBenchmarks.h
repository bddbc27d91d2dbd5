#pragma once
// Micro-benchmarks (Google Benchmark) of the viewer's parts on its real X11 window, in the X
// session that DISPLAY names: decoding the 24 frames, one loop pass with k = 0, and the pacing of
// the frame delay. Each adds its figures to the table.

#include "FiguresTable.h"

namespace bench {

// Makes the viewer's window, runs start-up in it and then the benchmarks that the command line
// selects; returns when they are done.
void runMicroBenchmarks(FiguresTable& table);

}  // namespace bench
