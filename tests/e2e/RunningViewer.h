#pragma once
// The real viewer program in a private X session, seen and driven as a user would: its window found
// by caption, what it shows captured from the screen and matched against the decoded frames, keys
// and pointer events sent through the X server's test extension (xdotool).

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Process.h"
#include "XSession.h"

namespace e2e {

using namespace std::chrono_literals;

// Generous, for a loaded two-core machine: the tests wait for conditions, never for fixed times.
inline constexpr std::chrono::milliseconds patience = 30s;

// The sum of the red, green and blue differences between two XRGB pixels.
long pixelDifference(std::uint32_t a, std::uint32_t b);
// The most that the pixel differences over `pixels` pixels may sum to when the window shows the
// picture compared with: the viewer copies decoded pixels unchanged, so half a level per channel on
// average.
long allowedDifference(std::size_t pixels);

// The 24 frames as the viewer should show them, decoded from the same files it carries.
class ReferenceFrames {
public:
    static const ReferenceFrames& get();
    // The frame whose visible region the client-area pixels match, or nothing if none does.
    std::optional<int> identify(const std::vector<std::uint32_t>& client) const;
    const std::vector<std::uint32_t>& frame(int index) const {
        return frames_[static_cast<std::size_t>(index)];
    }

private:
    ReferenceFrames();
    struct Sample {
        std::size_t frameIndex;   // in a frame's pixels
        std::size_t clientIndex;  // where the window shows that pixel
    };
    std::vector<std::vector<std::uint32_t>> frames_;  // 1024 x 768, XRGB
    std::vector<Sample> samples_;
};

// A halted animation: the frame on screen stays the same for 2 s, 48 frame periods at the start
// pace and more at any faster one.
inline constexpr std::chrono::milliseconds stillFor = 2s;

// One change of the frame on screen, as the camera saw it: `gap` is at least the time between the
// picture taken by the last capture that still showed `from` and that of the first that showed `to`
// (from the start of the one capture to the end of the other).
struct FrameChange {
    int from;
    int to;
    std::chrono::duration<double> gap;
};

// Whether a change is a run's step in `direction` (+1 forward, -1 back) at no more than about 24
// frames a second: one frame, or as many more as the gap can hold. A gap too long to tell the
// direction by counts as plausible; `judged` tells whether it could be judged.
bool plausibleRunStep(const FrameChange& change, int direction, bool* judged = nullptr);
// How many of `changes` are short enough to tell the direction by.
std::size_t judgedSteps(std::span<const FrameChange> changes, int direction);

class RunningViewer {
public:
    explicit RunningViewer(XSession& session);  // starts the viewer and waits for its window

    Window window() const { return window_; }
    Process& process() { return process_; }
    std::string output() const;  // what the program wrote to stdout and stderr

    // The client area's pixels, 1018 x 736 XRGB.
    std::vector<std::uint32_t> capture() const;
    std::optional<int> shownFrame() const;
    // Waits until the window shows one of the frames; gives it.
    std::optional<int> waitForAnyFrame(std::chrono::milliseconds deadline = patience) const;
    // Waits until the window shows `frame`.
    bool waitForFrame(int frame, std::chrono::milliseconds deadline = patience) const;
    // Halts the animation with a key and gives the frame it rests on; throws if it does not rest.
    int halt(const std::string& keysym = "asterisk") const;
    // Waits until the shown frame has stayed the same for `still`; gives that frame.
    std::optional<int> waitUntilStill(std::chrono::milliseconds still = stillFor,
                                      std::chrono::milliseconds deadline = patience) const;
    // Watches the window, collecting the changes of the frame it shows, until they are `enough` or
    // the deadline passes.
    std::vector<FrameChange> watch(
        const std::function<bool(const std::vector<FrameChange>&)>& enough,
        std::chrono::milliseconds deadline = patience) const;

    void key(const std::string& keysym) const;  // as typed on the keyboard
    void movePointer(int clientX, int clientY) const;
    void click(int count = 1) const;
    void requestClose() const;  // the window manager's close request
    // Runs one xdotool command line: chained commands go out back to back.
    void xdotool(std::vector<std::string> arguments) const;

private:
    XSession& session_;
    OutputFile output_;  // catches the program's output; made before the program starts
    Process process_;
    Window window_ = 0;
};

// The program under test, as H8VIEWER names it.
std::string viewerProgram();

// The caption the viewer's window must carry.
extern const std::string expectedCaption;

// The top-level window, or one below it, whose caption is `caption`; 0 when there is none.
Window findWindow(Display* display, const std::string& caption);
// The client area's pixels, 1018 x 736 XRGB; nothing while the window cannot be read (not yet
// mapped, or gone).
std::optional<std::vector<std::uint32_t>> captureClient(Display* display, Window window);
// The pixels of the window's top-left `width` x `height`, XRGB; nothing while it cannot be read
// (not mapped, gone, or smaller than that).
std::optional<std::vector<std::uint32_t>> captureWindow(Display* display, Window window, int width,
                                                        int height);

// Where a window's client area lies on the screen.
std::pair<int, int> screenPosition(Display* display, Window window);
// What the screen shows at a point, XRGB.
unsigned long screenPixel(Display* display, int x, int y);
// A window of one colour at a place on the screen, over every other, which no window manager
// moves; mapped and seen by the server when this returns.
Window plainWindow(Display* display, int x, int y, int width, int height, unsigned long colour);

}  // namespace e2e
