// The viewer's performance figures in one table: the whole program as a user runs it in an X
// session of its own, then the micro-benchmarks of its parts on its real window there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "MicroBenchmarks.h"
#include "WholeProgram.h"

// Besides Google Benchmark's own flags: --micro-only skips the whole-program figures. The
// environment variable H8VIEWER names another build of the program to measure in place of this
// build's.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const bool wholeProgram = !(argc > 1 && std::string_view(argv[1]) == "--micro-only");
    try {
        e2e::XSession session;
        setenv("DISPLAY", session.name().c_str(), 1);
        setenv("H8VIEWER", H8VIEWER_PROGRAM, 0);
        const std::string program = std::getenv("H8VIEWER");
        bench::FiguresTable table;
        if (wholeProgram) bench::measureWholeProgram(session, {program, H8VIEWER_FRAMES}, table);
        bench::runMicroBenchmarks(table);
        std::printf("\n%s", table.markdown().c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "viewer_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
