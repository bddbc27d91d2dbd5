#include "WholeProgram.h"

#include <unistd.h>

#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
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

// The median of the samples, then their least and greatest.
std::string spread(const Samples& samples, int decimals, const std::string& unit) {
    return format(samples.median(), decimals, unit) + " (min " +
           format(samples.percentile(0), decimals, "") + ", max " +
           format(samples.percentile(1), decimals, "") + ")";
}

// The pointer away from where the window goes, so that no pointer move sets the viewer's speed.
void parkPointer(Display* display) {
    const Window root = DefaultRootWindow(display);
    XWarpPointer(display, None, root, 0, 0, 0, 0, DisplayWidth(display, 0) - 1,
                 DisplayHeight(display, 0) - 1);
    XSync(display, False);
}

// Where a window shows a frame: the window pixel that shows the frame's top-left one.
struct Placement {
    int left;
    int top;
};

// Whether the window shows frame 0's rectangle (x, y, width, height) within the harness's
// tolerance.
bool showsFrameZero(Display* display, Window window, Placement at, int x, int y, int width,
                    int height) {
    XImage* image =
        XGetImage(display, window, at.left + x, at.top + y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return false;  // not mapped yet
    const auto& zero = e2e::ReferenceFrames::get().frame(0);
    long total = 0;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            total += e2e::pixelDifference(
                static_cast<std::uint32_t>(XGetPixel(image, column, row)),
                zero[static_cast<std::size_t>((y + row) * lay::pictureWidth + x + column)]);
    XDestroyImage(image);
    return total <= e2e::allowedDifference(static_cast<std::size_t>(width * height));
}

// Watches one row of the window for frame 0, so that looking costs the X server next to nothing:
// a whole-window XGetImage every millisecond would keep the server from serving the program and the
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
    }

    bool shown(Display* display, Window window, Placement at) const {
        return showsFrameZero(display, window, at, 0, row_, lay::innerWidth, 1);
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
};

// A program that puts frame 0 on screen: how it is started, the caption of its window, and where in
// that window it draws the frame.
struct Contender {
    std::vector<std::string> argv;
    std::string caption;
    Placement placement;
};

struct FrameZeroShown {
    std::unique_ptr<e2e::Process> process;  // still running
    Window window;
    double milliseconds;  // from just before the exec
};

// Starts the program and waits until a second X client sees frame 0 in its window, looking four
// times a millisecond.
FrameZeroShown startUntilFrameZero(e2e::XSession& session, const Contender& contender) {
    static const FrameZeroRow probe;  // made before the clock starts
    Display* display = session.display();
    const auto start = Clock::now();
    auto process = std::make_unique<e2e::Process>(contender.argv,
                                                  std::vector{session.environment()}, "/dev/null");
    Window window = 0;
    for (;;) {
        if (!window) window = e2e::findWindow(display, contender.caption);
        if (window && probe.shown(display, window, contender.placement)) break;
        if (Clock::now() - start > e2e::patience)
            throw std::runtime_error(contender.argv[0] + ": frame 0 never came on screen");
        if (!process->running())
            throw std::runtime_error(contender.argv[0] + " ended during start-up");
        std::this_thread::sleep_for(250us);
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return {std::move(process), window, elapsed};
}

// Once frame 0 is seen, the whole window is checked to be frame 0, outside the timing.
double viewerStartUp(e2e::XSession& session, const Contender& viewer) {
    auto shown = startUntilFrameZero(session, viewer);
    const auto pixels = e2e::captureClient(session.display(), shown.window);
    if (!pixels || e2e::ReferenceFrames::get().identify(*pixels) != 0)
        throw std::runtime_error(
            "the row looked like frame 0 but the window shows another picture");
    shown.process->terminate();  // SIGTERM: the viewer takes it as a close request
    if (shown.process->waitForExit(e2e::patience) != 0)
        throw std::runtime_error("the viewer did not end cleanly");
    return shown.milliseconds;
}

// feh on the 24 frame files. It shows the first at natural size in a window of that size, from the
// window's top-left pixel, under its default caption.
Contender fehShowingFrames(const std::string& framesDirectory, std::vector<std::string> options) {
    std::vector<std::string> argv{"feh"};
    argv.insert(argv.end(), options.begin(), options.end());
    for (int f = 0; f < 24; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "/frame%02d.jpg", f);
        argv.push_back(framesDirectory + name);
    }
    return {argv, "feh [1 of 24] - " + argv[options.size() + 1], {0, 0}};
}

double fehStartUp(e2e::XSession& session, const Contender& feh) {
    auto shown = startUntilFrameZero(session, feh);
    shown.process->terminate();
    if (!shown.process->waitForExit(e2e::patience)) throw std::runtime_error("feh did not end");
    return shown.milliseconds;
}

// That feh shows all of frame 0 where the row probe looks for it. Without the slideshow, so that
// frame 0 stays while it is read.
void checkFehPlacement(e2e::XSession& session, const std::string& framesDirectory) {
    auto shown = startUntilFrameZero(session, fehShowingFrames(framesDirectory, {}));
    const auto whole = [&] {
        return showsFrameZero(session.display(), shown.window, {0, 0}, 0, 0, lay::pictureWidth,
                              lay::pictureHeight);
    };
    if (!e2e::waitUntil(whole, e2e::patience))
        throw std::runtime_error("feh's window does not show all of frame 0 from its corner");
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

// The number on a "name: value" line of /proc/<pid>/<file>.
double procValue(pid_t pid, const std::string& file, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1));
    throw std::runtime_error("no " + name + " in /proc/<pid>/" + file);
}

// A "Name:   value kB" line of /proc/<pid>/status, in bytes.
double statusBytes(pid_t pid, const std::string& name) {
    return procValue(pid, "status", name) * 1024;
}

// Viewer and feh take turns, so that both see the same state of the machine.
void measureStartUp(e2e::XSession& session, const WholeProgramPlan& plan, FiguresTable& table) {
    checkFehPlacement(session, plan.framesDirectory);
    const Contender program{{plan.program}, e2e::expectedCaption, {lay::innerLeft, lay::innerTop}};
    const Contender slideshow =
        fehShowingFrames(plan.framesDirectory, {"--slideshow-delay", "0.0417"});
    Samples viewer, feh;
    for (int run = 0; run < plan.startUpRuns; ++run) {
        viewer.add(viewerStartUp(session, program));
        feh.add(fehStartUp(session, slideshow));
    }
    const std::string runs = std::to_string(viewer.size());
    const std::string probe = "one row polled 4 times a ms until it matches frame 0";
    table.add({"start-up: exec to frame 0 on screen (Xvfb + mwm), median of " + runs,
               spread(viewer, 1, "ms"), "< 60 ms (mpv 380, animate 1350)", viewer.median() < 60,
               "h8viewer started " + runs + " times, taking turns with feh; " + probe});
    table.add({"  feh's first image, same 24 files, same run, median of " + runs,
               spread(feh, 1, "ms"), "", true,
               "feh --slideshow-delay 0.0417 frame00.jpg ... frame23.jpg started " + runs +
                   " times; " + probe + " in feh's window"});
    const double ratio = viewer.median() / feh.median();
    table.add({"  start-up ratio viewer / feh (medians)", format(ratio, 2, ""), "< 0.8",
               ratio < 0.8, "the two medians above"});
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
               format(percent, 2, "% of a core"), "<= 1.9 % (animate 6.3, mpv 19, feh 38)",
               percent <= 1.9,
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

// Frames the viewer sends a second over `seconds`. It writes to its X connection once for each
// frame it sends and not otherwise while nothing happens in its window, so its count of write calls
// counts the frames (checked once against a count of its XShmPutImage calls, in RESULTS.md).
double framesPerSecond(pid_t viewer, int seconds) {
    const double before = procValue(viewer, "io", "syscw");
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double writes = procValue(viewer, "io", "syscw") - before;
    return writes / std::chrono::duration<double>(Clock::now() - start).count();
}

// The pace at the start, then with the pointer parked over the picture, which sets the delay count
// from where it rests. The parked spots take turns, round after round, so that each sees the same
// changes of the machine's speed.
void measurePointerPace(e2e::XSession& session, const WholeProgramPlan& plan, FiguresTable& table) {
    e2e::RunningViewer viewer(session);
    if (!viewer.waitForAnyFrame()) throw std::runtime_error("the viewer shows no frame");
    std::this_thread::sleep_for(1s);  // past start-up
    const pid_t pid = viewer.process().pid();
    const std::string counted = "write calls of h8viewer (/proc/<pid>/io syscw) over " +
                                std::to_string(plan.paceSeconds) + " s";
    const double start = framesPerSecond(pid, plan.paceSeconds);
    table.add({"frames sent a second, pointer not yet over the picture (start count 1000000)",
               format(start, 1, "/s"), "24 /s", start > 23 && start < 25, counted});
    struct Spot {
        std::string name;
        int column;  // in the inner area
        int row;
        Samples pace;
    };
    Spot spots[] = {
        {"top-left pixel", 0, 0, {}},
        {"centre", lay::innerWidth / 2, lay::innerVisibleHeight / 2, {}},
        {"bottom-right visible pixel", lay::innerWidth - 1, lay::innerVisibleHeight - 1, {}}};
    for (int round = 0; round < plan.paceRounds; ++round)
        for (Spot& spot : spots) {
            viewer.movePointer(lay::innerLeft + spot.column, lay::innerTop + spot.row);
            std::this_thread::sleep_for(500ms);  // the move is handled at the next pump
            spot.pace.add(framesPerSecond(pid, plan.paceSeconds));
        }
    for (const Spot& spot : spots) {
        const double count = lay::scaleX(spot.column) * 10.0f * lay::scaleY(spot.row);
        table.add({"  pointer parked on the picture's " + spot.name + " (count " +
                       format(count, 0, "") + "), median of " + std::to_string(plan.paceRounds),
                   spread(spot.pace, 0, "/s"), "", true,
                   counted + ", the three spots taking turns"});
    }
}

}  // namespace

void measureWholeProgram(e2e::XSession& session, const WholeProgramPlan& plan,
                         FiguresTable& table) {
    parkPointer(session.display());
    measureStartUp(session, plan, table);
    measurePlaying(session, plan, table);
    measurePointerPace(session, plan, table);
}

}  // namespace bench
