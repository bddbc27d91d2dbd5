#include "WholeProgram.h"

#include <unistd.h>

#include <fstream>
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

// From just before the exec until a second X client sees frame 0 in the window. The window is
// looked at every millisecond; each look (an XGetImage of the client area) costs the X server about
// as much.
double millisecondsToFrameZero(e2e::XSession& session, const std::string& program) {
    const auto& reference = e2e::ReferenceFrames::get();  // decoded before the clock starts
    Display* display = session.display();
    const auto start = Clock::now();
    e2e::Process viewer({program}, {session.environment()}, "/dev/null");
    Window window = 0;
    for (;;) {
        if (!window) window = e2e::findWindow(display, e2e::expectedCaption);
        if (window) {
            const auto pixels = e2e::captureClient(display, window);
            if (pixels && reference.identify(*pixels) == 0) break;
        }
        if (Clock::now() - start > e2e::patience)
            throw std::runtime_error("frame 0 never came on screen");
        if (!viewer.running()) throw std::runtime_error("the viewer ended during start-up");
        std::this_thread::sleep_for(1ms);
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
                   " times; window polled each ms with XGetImage until it matches frame 0"});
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
