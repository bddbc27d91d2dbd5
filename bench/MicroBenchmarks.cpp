/*
 * Builds the viewer's real window through the platform and, inside its Activate handler after
 * start-up, registers Google Benchmark cases for frame decoding, one loop pass and frame-delay
 * pacing, then runs whichever the command line selects. Each case times its iterations itself on
 * the steady clock, reports that time as manual time, keeps the samples, and adds rows to the
 * FiguresTable once its timed loop is over. The pass and pacing cases share the one Form1 and set
 * its k before timing. The pacing case reads the TimingWait that Form1 was built with after every
 * pass. The decode ratio row needs the libjpeg-turbo case to have run first, which its earlier
 * registration gives.
 */
#include "MicroBenchmarks.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <functional>
#include <future>
#include <stdexcept>

#include "Form1.h"
#include "Form1Description.h"
#include "PictureBoxLayout.h"
#include "Samples.h"
#include "TimedStepWait.h"
#include "jpeg/JpegDecoder.h"
#include "x11/FramePictures.h"
#include "x11/X11Connection.h"

namespace bench {
namespace {

namespace lay = platform::layout;
using Milliseconds = std::chrono::duration<double, std::milli>;

// The viewer's own wait, timed: how long each frame delay waited before its pump.
class TimingWait final : public viewer::StepWait {
public:
    // Wraps the viewer's real wait and overwrites last_ on every call, so last() holds only the
    // most recent delay's wait. The pacing case reads it right after each framePass.
    void count(std::uint64_t steps) override {
        const auto start = Clock::now();
        wait_.count(steps);
        last_ = Clock::now() - start;
    }
    Clock::duration last() const { return last_; }

private:
    viewer::TimedStepWait wait_;
    Clock::duration last_{};
};

// Form1's handlers, with an Activate that runs start-up and then the benchmarks instead of the
// frame loop, so that the benchmarks drive the loop pass by pass in a window that is up and active.
class BenchForm final : public platform::FormEvents {
public:
    // Holds the form by reference, so the Form1 must outlive the platform's run.
    BenchForm(viewer::Form1& form, std::function<void()> benchmarks)
        : form_(form), benchmarks_(std::move(benchmarks)) {}
    void Form_Activate() override {
        // Start-up runs before any benchmark, so every case measures a window that is already up
        // and active.
        form_.startUp();
        benchmarks_();
    }
    // The remaining handlers pass straight through, so events pumped during a benchmarked pass
    // reach the viewer as usual.
    void Picture1_Click() override { form_.Picture1_Click(); }
    void Picture1_DblClick() override { form_.Picture1_DblClick(); }
    void Picture1_KeyPress(std::int16_t& KeyAscii) override { form_.Picture1_KeyPress(KeyAscii); }
    void Picture1_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) override {
        form_.Picture1_MouseMove(Button, Shift, X, Y);
    }

private:
    viewer::Form1& form_;
    std::function<void()> benchmarks_;
};

// The bound: the 24 frames decoded with libjpeg-turbo alone into memory made beforehand, one task a
// core, each taking every n-th frame.
void decodeAlone(std::span<const std::span<const std::byte>> jpegs,
                 std::vector<std::vector<std::uint32_t>>& pixels) {
    // hardware_concurrency may report 0, hence the floor of one task. With 8 cores and 24 frames,
    // task 0 decodes frames 0, 8 and 16.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::future<void>> tasks;
    for (std::size_t first = 0; first < cores; ++first)
        tasks.push_back(std::async(std::launch::async, [&, first] {
            for (std::size_t i = first; i < jpegs.size(); i += cores) {
                // The caller sizes each buffer to pictureWidth × pictureHeight XRGB pixels, so
                // each row is pictureWidth × 4 bytes apart.
                auto* out = reinterpret_cast<std::uint8_t*>(pixels[i].data());
                if (!platform::jpeg::decodeXrgb(jpegs[i], out, lay::pictureWidth * 4).ok())
                    throw std::runtime_error("cannot decode frame " + std::to_string(i));
            }
        }));
    // get() waits for each task and rethrows a decode failure raised inside it.
    for (auto& task : tasks) task.get();
}

void timeEach(benchmark::State& state, Samples& samples, const std::function<void()>& work) {
    // Only work() lies between the two clock reads, so setup done by the caller before timeEach
    // stays out of the figures.
    for (auto _ : state) {
        const auto start = Clock::now();
        work();
        const auto elapsed = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        samples.add(elapsed);
    }
    // The counters cover every sample collected so far.
    state.counters["median_ms"] = samples.median();
    state.counters["p99_ms"] = samples.percentile(0.99);
}

// The frames are copied into each lambda because the lambdas run after this function returns. The
// table and Samples are referenced and live in runMicroBenchmarks.
void registerDecoding(FiguresTable& table, Samples& alone, Samples& viewerPath) {
    const auto jpegs = viewer::embeddedFrames();
    benchmark::RegisterBenchmark(
        "decode/24 frames, libjpeg-turbo alone, all cores",
        [&, jpegs](benchmark::State& s) {
            // Allocated once, before the timed loop, so allocation is not part of the decode time.
            std::vector<std::vector<std::uint32_t>> pixels(
                jpegs.size(), std::vector<std::uint32_t>(lay::pictureWidth * lay::pictureHeight));
            timeEach(s, alone, [&] { decodeAlone(jpegs, pixels); });
        })
        ->Iterations(30)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        "decode/24 frames as the window does",
        [&, jpegs](benchmark::State& s) {
            // Into a fresh shared-memory segment that the X server attaches, as the window does.
            const auto display = platform::x11::openDisplay();
            timeEach(s, viewerPath, [&] {
                // DoNotOptimize keeps the result from being optimised away. The holders it returns
                // are dropped again within each iteration.
                benchmark::DoNotOptimize(
                    platform::x11::decodeImageHolders(display.get(), jpegs, true));
            });
            // Informational row: no target, so it always counts as met.
            table.add({"decode of the 24 frames, as the window does it (median)",
                       format(viewerPath.median(), 1, "ms"), "", true,
                       "viewer_bench: decode/24 frames as the window does"});
            if (alone.size() == 0) return;  // the bound was not selected
            // With a viewer median of 30 ms and a bound of 24 ms, the ratio is 1.25, which is
            // within 1.5 and so met.
            const double ratio = viewerPath.median() / alone.median();
            table.add({"  against libjpeg-turbo alone on all cores (median)",
                       format(alone.median(), 1, "ms") + " (ratio " + format(ratio, 2, "") + ")",
                       "ratio <= 1.5", ratio <= 1.5,
                       "viewer_bench: decode/24 frames, libjpeg-turbo alone, all cores"});
        })
        ->Iterations(30)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void registerPassCost(FiguresTable& table, viewer::Form1& form, Samples& pass) {
    benchmark::RegisterBenchmark(
        "pass/k=0 (show + pump)",
        [&](benchmark::State& s) {
            // k is shared with the pacing cases, so each case sets it before timing.
            form.k = 0;
            timeEach(s, pass, [&] { form.framePass(); });
            table.add(
                {"one loop pass with k = 0 (show + pump), median / p99",
                 format(pass.median(), 3, "ms") + " / " + format(pass.percentile(0.99), 3, "ms"),
                 "median < 0.3 ms", pass.median() < 0.3,
                 "viewer_bench: pass/k=0, " + std::to_string(pass.size()) + " passes"});
        })
        ->Iterations(3000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// One pacing case: `passes` is its iteration count, and `name` labels both the benchmark and the
// table rows.
struct PacingCase {
    const char* name;
    float k;
    int passes;
    bool relative;  // the tolerance is a fraction of the expected wait, else milliseconds
    // For example, 0.01 with relative set allows 1 % of the expected wait, and 0.2 without it
    // allows 0.2 ms.
    double tolerance;
};

void registerPacing(FiguresTable& table, viewer::Form1& form, TimingWait& wait,
                    const PacingCase& c) {
    const std::string name = std::string("pacing/k=") + c.name;
    benchmark::RegisterBenchmark(
        name.c_str(),
        [&table, &form, &wait, c, name](benchmark::State& s) {
            Samples waits, periods;
            form.k = c.k;
            // periods times the whole pass, while waits records only the delay's wait inside that
            // same pass.
            timeEach(s, periods, [&] {
                form.framePass();
                waits.add(wait.last());
            });
            // Expected wait = step count for k × step duration, in ms.
            const double expected = Milliseconds(static_cast<double>(viewer::countSteps(c.k)) *
                                                 viewer::TimedStepWait::stepDuration)
                                        .count();
            // The error is signed; only its size decides whether the figure is met. Were expected
            // 2 ms with a tolerance of 0.2 ms, medians from 1.8 to 2.2 ms would pass.
            const double error = waits.median() - expected;
            const double allowed = c.relative ? c.tolerance * expected : c.tolerance;
            s.counters["wait_median_ms"] = waits.median();
            s.counters["expected_ms"] = expected;
            table.add({std::string("frame delay's wait before its pump, k = ") + c.name +
                           ": median (p99) vs N(k) x step",
                       format(waits.median(), 4, "ms") + " (" +
                           format(waits.percentile(0.99), 4, "") + ") vs " +
                           format(expected, 4, "ms") + ", off by " + format(error * 1000, 1, "µs"),
                       c.relative ? "within 1 %" : "within 0.2 ms", std::abs(error) <= allowed,
                       "viewer_bench: " + name + ", " + std::to_string(waits.size()) + " passes"});
            // Informational row, always met.
            table.add({std::string("  whole frame period (wait + show + pump), k = ") + c.name +
                           ": median (p99)",
                       format(periods.median(), 4, "ms") + " (" +
                           format(periods.percentile(0.99), 4, "") + ")",
                       "", true, "viewer_bench: " + name});
        })
        ->Iterations(c.passes)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

void runMicroBenchmarks(FiguresTable& table) {
    // The Samples declared below live here so that the benchmark lambdas, which hold references to
    // them, can use them until RunSpecifiedBenchmarks is done.
    auto platform = platform::createPlatform(viewer::form1Description());
    TimingWait wait;
    viewer::Form1 form(*platform, wait);
    Samples alone, viewerPath, pass;
    // Registration and running both happen inside Form_Activate, after Form1's start-up.
    BenchForm benchForm(form, [&] {
        registerDecoding(table, alone, viewerPath);
        registerPassCost(table, form, pass);
        // The start-count case runs 48 passes with a 1 % relative tolerance. The other two run
        // many more passes with a 0.2 ms absolute tolerance.
        static constexpr PacingCase pacing[] = {
            {"1000000 (start count)", 1000000, 48, true, 0.01},
            {"20000", 20000, 1200, false, 0.2},
            {"4257", 4257, 3000, false, 0.2},
        };
        for (const PacingCase& c : pacing) registerPacing(table, form, wait, c);
        benchmark::RunSpecifiedBenchmarks();
    });
    // The platform shows the window and calls BenchForm's Form_Activate, so every benchmark runs
    // within this call.
    platform->run(benchForm);
}

}  // namespace bench
