#include "WholeProgram.h"

#include <unistd.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "PictureBoxLayout.h"
#include "RunningViewer.h"
#include "Samples.h"

namespace bench {
namespace {

using namespace std::chrono_literals;
namespace lay = platform::layout;

// The pointer away from where the window goes, so that no pointer move sets the viewer's speed.
void parkPointer(Display* display) {
    const Window root = DefaultRootWindow(display);
    XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, 0) - 1,
                 DisplayHeight(display, 0) - 1);
    XSync(display, False);
}

// Watches one row of the window for frame 0, so that looking costs the X server next to nothing:
// a whole-window XGetImage every millisecond would keep the server from serving the viewer and the
// window manager, and so slow down what it measures. The row is the one where frame 0 differs most
// from every other frame.
class FrameZeroRow {
public:
    FrameZeroRow() {
        const auto& frames = e2e::ReferenceFrames::get();
        long bestDistance = -1;
        for (int y = 0; y < lay::innerVisibleHeight; ++y) {
            long nearest = std::numeric_limits<long>::max();
            for (int f = 1; f < 24; ++f)
                nearest = std::min(nearest, distance(frames.frame(0), frames.frame(f), y));
            if (nearest > bestDistance) bestDistance = nearest, row_ = y;
        }
        const auto& zero = frames.frame(0);
        expected_.assign(zero.begin() + row_ * lay::pictureWidth,
                         zero.begin() + row_ * lay::pictureWidth + lay::innerWidth);
    }

    bool shown(Display* display, Window window) const {
        XImage* image = XGetImage(display, window, lay::innerLeft, lay::innerTop + row_,
                                  lay::innerWidth, 1, AllPlanes, ZPixmap);
        if (!image) return false;  // not mapped yet
        long total = 0;
        for (int x = 0; x < lay::innerWidth; ++x)
            total += e2e::pixelDifference(static_cast<std::uint32_t>(XGetPixel(image, x, 0)),
                                          expected_[static_cast<std::size_t>(x)]);
        XDestroyImage(image);
        return total <= e2e::allowedDifference(lay::innerWidth);
    }

private:
    static long distance(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                         int y) {
        long total = 0;
        for (int x = 0; x < lay::innerWidth; ++x) {
            const auto i = static_cast<std::size_t>(y * lay::pictureWidth + x);
            total += e2e::pixelDifference(a[i], b[i]);
        }
        return total;
    }

    int row_ = 0;
    std::vector<std::uint32_t> expected_;
};

// From just before the exec until a second X client sees frame 0 in the window, looking four times
// a millisecond. Once seen, the whole window is checked to be frame 0, outside the timing.
double millisecondsToFrameZero(e2e::XSession& session, const std::string& program) {
    static const FrameZeroRow probe;  // made before the clock starts
    Display* display = session.display();
    const auto start = Clock::now();
    e2e::Process viewer({program}, {session.environment()}, "/dev/null");
    Window window = 0;
    for (;;) {
        if (!window) window = e2e::findWindow(display, e2e::expectedCaption);
        if (window && probe.shown(display, window)) break;
        if (Clock::now() - start > e2e::patience)
            throw std::runtime_error("frame 0 never came on screen");
        if (!viewer.running()) throw std::runtime_error("the viewer ended during start-up");
        std::this_thread::sleep_for(250us);
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const auto pixels = e2e::captureClient(display, window);
    if (!pixels || e2e::ReferenceFrames::get().identify(*pixels) != 0)
        throw std::runtime_error("the row looked like frame 0 but the window shows another picture");
    viewer.terminate();  // SIGTERM: the viewer takes it as a close request
    if (viewer.waitForExit(e2e::patience) != 0)
        throw std::runtime_error("the viewer did not end cleanly");
    return elapsed;
}

// User plus system CPU time of a process so far, in clock ticks.
long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto afterName = stat.rfind(')');
    if (afterName == std::string::npos) throw std::runtime_error("cannot read /proc/<pid>/stat");
    std::istringstream fields(stat.substr(afterName + 2));
    std::string field;
    // Fields from the state on (field 3); utime and stime are fields 14 and 15.
    for (int i = 3; i < 14; ++i) fields >> field;
    long utime = 0, stime = 0;
    fields >> utime >> stime;
    return utime + stime;
}

// A "Name:   value kB" line of /proc/<pid>/status, in bytes.
double statusBytes(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1)) * 1024;
    throw std::runtime_error("no " + name + " in /proc/<pid>/status");
}

void measureStartUp(e2e::XSession& session, const WholeProgramPlan& plan, FiguresTable& table) {
    Samples startUp;
    for (int run = 0; run < plan.startUpRuns; ++run)
        startUp.add(millisecondsToFrameZero(session, plan.program));
    const double median = startUp.median();
    table.add({"start-up: exec to frame 0 on screen (Xvfb + mwm), median of " +
                   std::to_string(startUp.size()),
               format(median, 1, "ms") + " (min " + format(startUp.percentile(0), 1, "") +
                   ", max " + format(startUp.percentile(1), 1, "") + ")",
               "< 60 ms (feh 68, mpv 380, animate 1350)", median < 60,
               "h8viewer started " + std::to_string(startUp.size()) +
                   " times; one row of the window polled 4 times a ms until it matches frame 0"});
}

void measurePlaying(e2e::XSession& session, const WholeProgramPlan& plan, FiguresTable& table) {
    e2e::RunningViewer viewer(session);
    if (!viewer.waitForAnyFrame()) throw std::runtime_error("the viewer shows no frame");
    std::this_thread::sleep_for(1s);  // past start-up: measure playing only
    const pid_t viewerPid = viewer.process().pid();
    const pid_t serverPid = session.serverPid();
    const long before = cpuTicks(viewerPid) + cpuTicks(serverPid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(plan.cpuSeconds));
    const long ticks = cpuTicks(viewerPid) + cpuTicks(serverPid) - before;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const double percent =
        100.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK)) / seconds;
    table.add({"CPU of viewer + X server while playing at the start pace",
               format(percent, 2, "% of a core"), "< 3 % (animate 6.3, mpv 19, feh 38)",
               percent < 3,
               "utime+stime of h8viewer and Xvfb from /proc/<pid>/stat over " +
                   std::to_string(plan.cpuSeconds) + " s"});

    const double frames = 24.0 * lay::pictureWidth * lay::pictureHeight * 4;
    const double peak = statusBytes(viewerPid, "VmHWM");
    table.add({"peak memory (VmHWM) while playing", format(peak / 1e6, 1, "MB"),
               "<= 24 decoded frames (" + format(frames / 1e6, 1, "MB") +
                   ") + 20 MB (feh 20, mpv 79, animate 310)",
               peak <= frames + 20e6,
               "VmHWM of h8viewer from /proc/<pid>/status after the CPU run"});
}

}  // namespace

void measureWholeProgram(e2e::XSession& session, const WholeProgramPlan& plan,
                         FiguresTable& table) {
    parkPointer(session.display());
    measureStartUp(session, plan, table);
    measurePlaying(session, plan, table);
}

}  // namespace bench
