#include "x11/X11Platform.h"

#include <poll.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <X11/Xutil.h>

#include "PictureBoxLayout.h"
#include "x11/KeyCodes.h"
#include "x11/XSettings.h"

namespace platform {

std::unique_ptr<Platform> createPlatform(const FormDescription& description) {
    return std::make_unique<x11::X11Platform>(description);
}

}  // namespace platform

namespace platform::x11 {
namespace {

namespace lay = platform::layout;

// The desktop's classic 3-D colours, as TrueColor pixels: the picture box's background and the two
// tones of each side of its sunken edge.
constexpr unsigned long buttonFace = 0xF0F0F0;
constexpr unsigned long shadow = 0xA0A0A0;
constexpr unsigned long darkShadow = 0x696969;
constexpr unsigned long highlight = 0xFFFFFF;
constexpr unsigned long light = 0xE3E3E3;

constexpr long eventMask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                           PointerMotionMask | LeaveWindowMask | FocusChangeMask |
                           StructureNotifyMask;

// A signal to end (a logout, kill's default) is taken as the desktop's close request. The handler
// can only leave a mark; the pump looks for it.
volatile std::sig_atomic_t closeSignalled = 0;
void onCloseSignal(int) { closeSignalled = 1; }
void watchCloseSignals() {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, onCloseSignal);
}

// Mouse buttons and shift keys as the handlers' Button and Shift arguments count them.
std::int16_t buttonBits(unsigned state) {
    return static_cast<std::int16_t>(((state & Button1Mask) ? 1 : 0) |
                                     ((state & Button3Mask) ? 2 : 0) |
                                     ((state & Button2Mask) ? 4 : 0));
}
std::int16_t shiftBits(unsigned state) {
    return static_cast<std::int16_t>(((state & ShiftMask) ? 1 : 0) |
                                     ((state & ControlMask) ? 2 : 0) |
                                     ((state & Mod1Mask) ? 4 : 0));
}

// The buttons that click; the wheel's and extra buttons are none of them.
std::optional<MouseButton> clickingButton(unsigned button) {
    switch (button) {
        case Button1:
            return MouseButton::left;
        case Button2:
            return MouseButton::middle;
        case Button3:
            return MouseButton::right;
        default:
            return std::nullopt;
    }
}

// Focus that comes to the window itself, not merely to wherever the pointer is.
bool focusToWindow(const XFocusChangeEvent& focus) {
    return focus.detail != NotifyPointer && focus.detail != NotifyPointerRoot &&
           focus.detail != NotifyDetailNone;
}

}  // namespace

X11Platform::X11Platform(const FormDescription& description) : display_(openDisplay()) {
    endOnErrors();
    watchCloseSignals();
    requireTrueColour(display());
    if (XShmQueryExtension(display()))
        completionEvent_ = XShmGetEventBase(display()) + ShmCompletion;
    // The frames decode on the other cores while this thread makes the window.
    decoding_.emplace(display(), description.imageHolderJpegs, true);
    window_ = createForm1Window(display(), description.caption, eventMask);
    atoms_ = windowAtoms(display());
    gc_ = XCreateGC(display(), window_, 0, nullptr);
    doubleClick_ = doubleClickRule(desktopSettings(display()));
}

X11Platform::~X11Platform() {
    holders_.clear();
    shown_.reset();
    XFreeGC(display(), gc_);
    XDestroyWindow(display(), window_);
}

void X11Platform::run(FormEvents& form) {
    form_ = &form;
    pointer_.emplace(form, doubleClick_);
    // The window manager takes up the new window while this thread helps to finish the decoding.
    XMapWindow(display(), window_);
    XFlush(display());
    holders_ = decoding_->finish();
    decoding_.reset();
    // Until the window first becomes active, only the platform's own loop runs.
    while (!active_) {
        waitForEvents();
        drainEvents();
        paintIfNeeded();
    }
    form.Form_Activate();
}

PictureRef X11Platform::imageHolderPicture(int holderNumber) {
    return holders_.at(static_cast<std::size_t>(holderNumber - 1));
}

Outcome X11Platform::showInPicture1(PictureRef picture) {
    auto frame = std::dynamic_pointer_cast<const FramePicture>(std::move(picture));
    if (!frame) return {"the picture was not made by this window system"};
    // The next paint sends it, unless it is the picture already on screen.
    shown_ = std::move(frame);
    return {};
}

void X11Platform::doEvents() {
    paintIfNeeded();  // a newly shown picture first, so that it is on screen when the pump returns
    drainEvents();
    paintIfNeeded();  // what an exposure uncovered
}

Outcome X11Platform::clearFormDrawing() {
    // The window has no drawing of its own: the picture box over its client area is painted again,
    // and beyond that lies only the background.
    pictureBoxDamaged_ = true;
    return {};
}

void X11Platform::endProcess() {
    std::fflush(nullptr);
    std::_Exit(0);
}

void X11Platform::raiseRuntimeError(std::string_view message) {
    std::fprintf(stderr, "h8viewer: run-time error: %.*s\n", static_cast<int>(message.size()),
                 message.data());
    std::fflush(nullptr);
    std::_Exit(1);
}

void X11Platform::drainEvents() {
    // Never waits: only what has arrived is handled.
    while (XPending(display()) > 0) {
        XEvent event;
        XNextEvent(display(), &event);
        dispatch(event);
    }
    if (closeSignalled) closeRequested();
}

void X11Platform::waitForEvents() {
    if (XPending(display()) > 0) return;
    // Woken by the server, or now and then to look for a close signal.
    pollfd connection{ConnectionNumber(display()), POLLIN, 0};
    poll(&connection, 1, 100);
}

void X11Platform::dispatch(XEvent& event) {
    switch (event.type) {
        case Expose:
            damage({event.xexpose.x, event.xexpose.y, event.xexpose.width, event.xexpose.height});
            break;
        case MapNotify:
            takeFocus();
            break;
        case FocusIn:
            if (focusToWindow(event.xfocus)) active_ = true;
            break;
        case KeyPress:
            for (std::int16_t code : typedCodes(event.xkey)) {
                std::int16_t keyAscii = code;
                form_->Picture1_KeyPress(keyAscii);
            }
            break;
        case ButtonPress:
        case ButtonRelease:
            onButton(event.xbutton);
            break;
        case MotionNotify:
            pointer_->move(event.xmotion.x, event.xmotion.y, buttonBits(event.xmotion.state),
                           shiftBits(event.xmotion.state));
            break;
        case LeaveNotify:
            // Another client grabbed the pointer: the release of a held button will not come.
            if (event.xcrossing.mode == NotifyGrab) pointer_->captureLost();
            break;
        case MappingNotify:
            XRefreshKeyboardMapping(&event.xmapping);
            break;
        case ClientMessage:
            if (event.xclient.message_type == atoms_.protocols &&
                static_cast<Atom>(event.xclient.data.l[0]) == atoms_.deleteWindow)
                closeRequested();
            break;
        default:
            if (event.type == completionEvent_ && putsInFlight_ > 0) --putsInFlight_;
            break;
    }
}

void X11Platform::onButton(const XButtonEvent& button) {
    const auto which = clickingButton(button.button);
    if (!which) return;
    if (button.type == ButtonPress)
        pointer_->press(*which, button.x, button.y, std::chrono::milliseconds(button.time));
    else
        pointer_->release(*which, button.x, button.y);
}

void X11Platform::takeFocus() {
    // A window manager gives a new window the focus itself; a bare server would leave it with
    // whatever lies under the pointer. Either way the window asks for it once it is mapped.
    ErrorTrap trap(display());  // the window manager may have unmapped it again meanwhile
    XSetInputFocus(display(), window_, RevertToParent, CurrentTime);
}

// Exposures also tell what a desktop's change of the window's size adds: with the window's bit
// gravity the server keeps what is shown and exposes only the new strips.
void X11Platform::damage(const Area& area) {
    const Area clientArea{0, 0, lay::clientWidth, lay::clientHeight};
    if (!intersection(area, clientArea).empty()) pictureBoxDamaged_ = true;
    for (const Area& beyond : subtract(area, clientArea)) marginDamage_.push_back(beyond);
}

void X11Platform::paintIfNeeded() {
    paintMargin();
    if (pictureBoxDamaged_) {
        pictureBoxDamaged_ = false;
        onScreen_.reset();  // nothing of the picture is left on screen to send only changes to
        paintBorder();
        paintPicture();
    } else if (shown_ != onScreen_) {
        paintPicture();
    }
}

void X11Platform::paintMargin() {
    if (marginDamage_.empty()) return;
    std::vector<XRectangle> rectangles;
    for (const Area& area : marginDamage_)
        rectangles.push_back({static_cast<short>(area.x), static_cast<short>(area.y),
                              static_cast<unsigned short>(area.width),
                              static_cast<unsigned short>(area.height)});
    marginDamage_.clear();
    XSetForeground(display(), gc_, buttonFace);
    XFillRectangles(display(), window_, gc_, rectangles.data(),
                    static_cast<int>(rectangles.size()));
    XFlush(display());
}

void X11Platform::paintBorder() {
    const int right = lay::pictureBoxWidth - 1;
    const int bottom = lay::clientHeight - 1;  // the box's bottom edge lies below the window
    // Each edge is a straight line one pixel wide, ends included.
    auto line = [&](unsigned long colour, int x1, int y1, int x2, int y2) {
        XSetForeground(display(), gc_, colour);
        XFillRectangle(display(), window_, gc_, x1, y1, static_cast<unsigned>(x2 - x1 + 1),
                       static_cast<unsigned>(y2 - y1 + 1));
    };
    line(shadow, 0, 0, right - 1, 0);
    line(shadow, 0, 1, 0, bottom);
    line(highlight, right, 0, right, bottom);
    line(darkShadow, 1, 1, right - 2, 1);
    line(darkShadow, 1, 2, 1, bottom);
    line(light, right - 1, 1, right - 1, bottom);
}

void X11Platform::paintPicture() {
    // The server reads the frames straight from shared memory. One picture may still be on its way
    // when the next is sent, so that the server always has the next one at hand; never more, so
    // that the screen never falls behind the loop.
    awaitServer(1);
    const int width = shown_ ? std::min(shown_->width(), lay::innerWidth) : 0;
    const int height = shown_ ? std::min(shown_->height(), lay::innerVisibleHeight) : 0;
    if (width < lay::innerWidth || height < lay::innerVisibleHeight) {
        XSetForeground(display(), gc_, buttonFace);
        XFillRectangle(display(), window_, gc_, lay::innerLeft, lay::innerTop, lay::innerWidth,
                       lay::innerVisibleHeight);
        onScreen_.reset();  // the fill covered it: the picture goes out whole
    }
    if (shown_) {
        // Natural size from the inner area's top-left pixel, clipped to what the window shows.
        const std::vector<Area> areas = areasToSend(width, height);
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const Area& area = areas[i];
            shown_->put(display(), window_, gc_, area.x, area.y, lay::innerLeft + area.x,
                        lay::innerTop + area.y, static_cast<unsigned>(area.width),
                        static_cast<unsigned>(area.height), i + 1 == areas.size());
        }
        if (shown_->fromSharedMemory() && !areas.empty()) ++putsInFlight_;
    }
    onScreen_ = shown_;
    XFlush(display());
    // Worked out once for each picture, while the server copies it, for the next one.
    if (shown_) shown_->tiles(width, height);
}

std::vector<Area> X11Platform::areasToSend(int width, int height) const {
    const TileSignatures* from = onScreen_ ? onScreen_->tilesIfKnown(width, height) : nullptr;
    const TileSignatures* to = shown_->tilesIfKnown(width, height);
    if (from && to) return changedAreas(*from, *to);
    return {Area{0, 0, width, height}};
}

void X11Platform::awaitServer(int mostInFlight) {
    while (putsInFlight_ > mostInFlight) {
        XEvent event;
        // Other events stay queued, in order, for the pump.
        XIfEvent(
            display(), &event,
            [](Display*, XEvent* candidate, XPointer type) {
                return candidate->type == *reinterpret_cast<int*>(type) ? True : False;
            },
            reinterpret_cast<XPointer>(&completionEvent_));
        --putsInFlight_;
    }
}

}  // namespace platform::x11
