/*
 * Drives a running viewer from the end-to-end tests and tells which animation frame it shows.
 * ReferenceFrames decodes every embedded frame once and picks sample points where the frames
 * differ; identify matches a capture of the client area against them. RunningViewer starts the
 * viewer program and waits for its window. It then captures the window again and again to wait for
 * a frame, to wait for stillness or to record frame changes, and drives the viewer through xdotool
 * and client messages. The free functions read windows and pixels on the display and judge
 * recorded changes.
 */
#include "RunningViewer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "Form1Description.h"
#include "PictureBoxLayout.h"
#include "jpeg/JpegDecoder.h"

namespace e2e {

namespace lay = platform::layout;
const std::string expectedCaption(viewer::caption);

// ---- Reference frames ----

ReferenceFrames::ReferenceFrames() {
    // Each frame is decoded at the full picture size into 32-bit pixels, one row being
    // pictureWidth * 4 bytes.
    for (const auto jpeg : viewer::embeddedFrames()) {
        std::vector<std::uint32_t> pixels(lay::pictureWidth * lay::pictureHeight);
        const auto result = platform::jpeg::decodeXrgb(
            jpeg, reinterpret_cast<std::uint8_t*>(pixels.data()), lay::pictureWidth * 4);
        if (!result.ok())
            throw std::runtime_error("cannot decode a reference frame: " + result.error);
        frames_.push_back(std::move(pixels));
    }
    // Every third pixel of the region the window shows, where not all frames agree.
    for (int y = 0; y < lay::innerVisibleHeight; y += 3) {
        for (int x = 0; x < lay::innerWidth; x += 3) {
            const auto frameIndex = static_cast<std::size_t>(y * lay::pictureWidth + x);
            const std::uint32_t first = frames_.front()[frameIndex] & 0xFFFFFF;
            for (const auto& frame : frames_) {
                // A point where all frames agree cannot tell them apart, so it is left out.
                if ((frame[frameIndex] & 0xFFFFFF) != first) {
                    samples_.push_back({frameIndex, static_cast<std::size_t>((y + lay::innerTop) *
                                                                                 lay::clientWidth +
                                                                             x + lay::innerLeft)});
                    break;
                }
            }
        }
    }
}

const ReferenceFrames& ReferenceFrames::get() {
    // Built once, on first use, and shared by every later identification.
    static const ReferenceFrames frames;
    return frames;
}

// Sums the absolute differences of the three colour channels and ignores the top byte: 0x102030
// against 0x112233 gives 1 + 2 + 3 = 6.
long pixelDifference(std::uint32_t a, std::uint32_t b) {
    long total = 0;
    for (int shift = 0; shift < 24; shift += 8)
        total +=
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    return total;
}

long allowedDifference(std::size_t pixels) {
    constexpr double allowedMeanPerChannel = 0.5;
    // The limit is half a level per channel on average, so 1000 samples allow a total of 1500.
    return static_cast<long>(allowedMeanPerChannel * static_cast<double>(pixels) * 3);
}

std::optional<int> ReferenceFrames::identify(const std::vector<std::uint32_t>& client) const {
    // The right frame matches almost exactly. Compare only where the frames differ from each
    // other, giving up on a frame as soon as it cannot match.
    const long allowedTotal = allowedDifference(samples_.size());
    for (int f = 0; f < static_cast<int>(frames_.size()); ++f) {
        const auto& reference = frames_[static_cast<std::size_t>(f)];
        long total = 0;
        for (std::size_t i = 0; i < samples_.size() && total <= allowedTotal; ++i)
            total +=
                pixelDifference(reference[samples_[i].frameIndex], client[samples_[i].clientIndex]);
        // Frames are tried in order, and the first one within the allowance wins.
        if (total <= allowedTotal) return f;
    }
    return std::nullopt;
}

// ---- The running viewer ----

namespace {

std::string windowName(Display* display, Window window) {
    XTextProperty text;
    if (!XGetWMName(display, window, &text) || !text.value) return {};
    std::string name(reinterpret_cast<const char*>(text.value), text.nitems);
    XFree(text.value);
    return name;
}

// Depth-first search of the window tree for a window with the caption.
Window findByName(Display* display, Window root, const std::string& name) {
    // The start window itself is checked before its children; a result of 0 means no window was
    // found.
    if (windowName(display, root) == name) return root;
    Window parent, rootReturn, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = findByName(display, children[i], name);
    if (children) XFree(children);
    return found;
}

}  // namespace

std::string viewerProgram() {
    const char* path = std::getenv("H8VIEWER");
    if (!path) throw std::runtime_error("H8VIEWER names no program");
    return path;
}

RunningViewer::RunningViewer(XSession& session)
    : session_(session), process_({viewerProgram()}, {session.environment()}, output_.path()) {
    Display* display = session_.display();
    // Searches the whole tree afresh on each try, until a window with the caption exists and is
    // viewable or patience runs out; on failure the viewer's own output goes into the error.
    const bool found = waitUntil(
        [&] {
            window_ = findWindow(display, expectedCaption);
            XWindowAttributes attributes;
            return window_ && XGetWindowAttributes(display, window_, &attributes) &&
                   attributes.map_state == IsViewable;
        },
        patience);
    if (!found)
        throw std::runtime_error("the viewer's window did not appear; it said: " + output());
}

std::string RunningViewer::output() const { return output_.text(); }

std::vector<std::uint32_t> RunningViewer::capture() const {
    auto pixels = captureClient(session_.display(), window_);
    if (!pixels) throw std::runtime_error("XGetImage failed");
    return std::move(*pixels);
}

std::optional<int> RunningViewer::shownFrame() const {
    return ReferenceFrames::get().identify(capture());
}

std::optional<int> RunningViewer::waitForAnyFrame(std::chrono::milliseconds deadline) const {
    std::optional<int> frame;
    waitUntil([&] { return (frame = shownFrame()).has_value(); }, deadline);
    return frame;
}

bool RunningViewer::waitForFrame(int frame, std::chrono::milliseconds deadline) const {
    return waitUntil([&] { return shownFrame() == frame; }, deadline);
}

std::optional<int> RunningViewer::waitUntilStill(std::chrono::milliseconds still,
                                                 std::chrono::milliseconds deadline) const {
    using Clock = std::chrono::steady_clock;
    // Many captures as well as a long time: a few slow captures of a running animation could all
    // happen to find the same frame.
    constexpr int fewestCaptures = 10;
    std::optional<int> current;
    auto since = Clock::now();
    int captures = 0;
    const bool settled = waitUntil(
        [&] {
            const auto frame = shownFrame();
            // An unrecognised capture or a new frame restarts both the count and the clock. Only
            // an unbroken run of the same frame, lasting at least `still` and spanning ten
            // captures, counts as settled.
            if (!frame || frame != current) {
                current = frame;
                since = Clock::now();
                captures = 1;
                return false;
            }
            ++captures;
            return captures >= fewestCaptures && Clock::now() - since >= still;
        },
        deadline);
    // Returns nothing when the deadline passes first.
    return settled ? current : std::nullopt;
}

// Presses the key and returns the frame the animation then rests on; throws if it never comes to
// rest.
int RunningViewer::halt(const std::string& keysym) const {
    key(keysym);
    const auto frame = waitUntilStill();
    if (!frame) throw std::runtime_error("the animation did not come to rest after " + keysym);
    return *frame;
}

std::vector<FrameChange> RunningViewer::watch(
    const std::function<bool(const std::vector<FrameChange>&)>& enough,
    std::chrono::milliseconds deadline) const {
    using Clock = std::chrono::steady_clock;
    std::vector<FrameChange> changes;
    std::optional<int> last;
    Clock::time_point lastTakenAfter;  // the picture of the last capture was taken after this
    waitUntil(
        [&] {
            const auto before = Clock::now();
            const auto pixels = capture();
            const auto after = Clock::now();
            const auto frame = ReferenceFrames::get().identify(pixels);
            if (!frame) return false;
            // The gap runs from before the previous capture to after this one, so it is the
            // longest time the two pictures can be apart. Unrecognised captures are skipped
            // without changing `last`.
            if (last && *frame != *last) changes.push_back({*last, *frame, after - lastTakenAfter});
            last = frame;
            lastTakenAfter = before;
            return enough(changes);
        },
        deadline);
    // Returns what was recorded so far, also when the deadline ends the watch.
    return changes;
}

std::size_t judgedSteps(std::span<const FrameChange> changes, int direction) {
    // Counts the changes whose gap is short enough for plausibleRunStep to judge.
    return static_cast<std::size_t>(std::count_if(changes.begin(), changes.end(), [&](auto& c) {
        bool judged = false;
        plausibleRunStep(c, direction, &judged);
        return judged;
    }));
}

bool plausibleRunStep(const FrameChange& change, int direction, bool* judged) {
    // Takes the forward distance in `direction` around a cycle of 24 frames: from 3 to 5 gives 2
    // with direction 1 and 22 with direction -1.
    const int steps = ((change.to - change.from) * direction + 24) % 24;
    // A quarter more than 24 frames a second, and one frame either side of the two captures.
    const int most = static_cast<int>(change.gap.count() * 24 * 1.25) + 2;
    // Once 12 or more steps are allowed, a step one way cannot be told from one the other way
    // round the cycle, so the change is accepted without judging. For example, a gap count of 0.1
    // gives 0.1 * 30 = 3, plus 2, so 1 to 5 steps pass.
    const bool canTell = most < 12;
    if (judged) *judged = canTell;
    return !canTell || (steps >= 1 && steps <= most);
}

void RunningViewer::xdotool(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "xdotool");
    // Any nonzero status throws, including the -1 of a command still running after 30 s.
    if (runCommand(arguments, {session_.environment()}) != 0)
        throw std::runtime_error("xdotool " + arguments[1] + " failed");
}

void RunningViewer::key(const std::string& keysym) const {
    // Modifiers held at the time are released while the key is sent.
    xdotool({"key", "--clearmodifiers", keysym});
}

void RunningViewer::movePointer(int clientX, int clientY) const {
    // The coordinates are relative to the viewer window's origin.
    xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(clientX),
             std::to_string(clientY)});
}

void RunningViewer::click(int count) const {
    // Presses button 1 `count` times, 40 ms apart.
    xdotool({"click", "--repeat", std::to_string(count), "--delay", "40", "1"});
}

void RunningViewer::requestClose() const {
    Display* display = session_.display();
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window_;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // This is the same message a desktop sends for its close request. With no event mask it goes
    // to the client that created the window, and the flush sends it at once.
    XSendEvent(display, window_, False, NoEventMask, &event);
    XFlush(display);
}

Window findWindow(Display* display, const std::string& caption) {
    return findByName(display, DefaultRootWindow(display), caption);
}

std::optional<std::vector<std::uint32_t>> captureClient(Display* display, Window window) {
    return captureWindow(display, window, lay::clientWidth, lay::clientHeight);
}

std::optional<std::vector<std::uint32_t>> captureWindow(Display* display, Window window, int width,
                                                        int height) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    if (image->bits_per_pixel != 32) {
        XDestroyImage(image);
        // Only 32-bit pixels can be read row by row as uint32 values.
        throw std::runtime_error("the X server must run at 24-bit colour");
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < width; ++x)
            pixels[static_cast<std::size_t>(y * width + x)] = row[x] & 0xFFFFFF;
    }
    XDestroyImage(image);
    return pixels;
}

std::pair<int, int> screenPosition(Display* display, Window window) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y};
}

unsigned long screenPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    // A failed read returns 0, the same value as black.
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

Window plainWindow(Display* display, int x, int y, int width, int height, unsigned long colour) {
    XSetWindowAttributes attributes{};
    // Override-redirect keeps the window manager from placing or decorating the window, so it
    // appears exactly at x, y.
    attributes.override_redirect = True;
    attributes.background_pixel = colour;
    const Window window =
        XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(display, window);
    // Waits until the server has handled the map before returning.
    XSync(display, False);
    return window;
}

}  // namespace e2e
