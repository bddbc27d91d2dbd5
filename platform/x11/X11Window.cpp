#include "x11/X11Window.h"

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <stdexcept>
#include <string>

#include "PictureBoxLayout.h"

namespace platform::x11 {
namespace {

namespace lay = platform::layout;

constexpr const char* programName = "h8viewer";

// The Motif window manager hints, as window managers read them from _MOTIF_WM_HINTS.
struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long hintsFunctions = 1 << 0;
constexpr unsigned long hintsDecorations = 1 << 1;
constexpr unsigned long functionMove = 1 << 2;
constexpr unsigned long decorBorder = 1 << 1;
constexpr unsigned long decorTitle = 1 << 3;

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

void setStandardProperties(Display* display, Window window, std::string_view caption) {
    std::string name(caption);
    char* names[] = {name.data()};
    XTextProperty title;
    if (!XStringListToTextProperty(names, 1, &title))
        throw std::runtime_error("XStringListToTextProperty failed for the caption");

    // The desktop may not resize it: smallest and largest size are the same.
    XSizeHints size{};
    size.flags = PMinSize | PMaxSize | PBaseSize;
    size.min_width = size.max_width = size.base_width = lay::clientWidth;
    size.min_height = size.max_height = size.base_height = lay::clientHeight;
    // Takes the keyboard focus the ordinary way.
    XWMHints wm{};
    wm.flags = InputHint | StateHint;
    wm.input = True;
    wm.initial_state = NormalState;
    // The desktop matches the window with the program's desktop entry and its icon by class.
    std::string instance = programName, className = programName;
    XClassHint classHint{instance.data(), className.data()};

    // Also sets WM_CLIENT_MACHINE, which gives _NET_WM_PID its meaning.
    XSetWMProperties(display, window, &title, &title, nullptr, 0, &size, &wm, &classHint);
    XFree(title.value);
}

void setDesktopProperties(Display* display, Window window, std::string_view caption) {
    XChangeProperty(display, window, atom(display, "_NET_WM_NAME"), atom(display, "UTF8_STRING"), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(caption.data()),
                    static_cast<int>(caption.size()));
    const long pid = getpid();
    XChangeProperty(display, window, atom(display, "_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // A border and a title bar only, with moving as the only action: no window menu, no close,
    // minimise or maximise button, no resizing.
    const MotifHints motif{hintsFunctions | hintsDecorations, functionMove,
                           decorBorder | decorTitle, 0, 0};
    const Atom motifAtom = atom(display, "_MOTIF_WM_HINTS");
    XChangeProperty(display, window, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&motif), sizeof motif / sizeof(long));
}

}  // namespace

WindowAtoms windowAtoms(Display* display) {
    return {atom(display, "WM_PROTOCOLS"), atom(display, "WM_DELETE_WINDOW")};
}

Window createForm1Window(Display* display, std::string_view caption, long eventMask) {
    XSetWindowAttributes attributes{};
    // No background: every pixel of the client area is painted by the viewer, so an exposure
    // shows no flash of another colour first.
    attributes.background_pixmap = None;
    // Should the desktop change its size after all, the server keeps what it shows and exposes only
    // what the new size adds.
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = eventMask;
    const int screen = DefaultScreen(display);
    const Window window =
        XCreateWindow(display, RootWindow(display, screen), 0, 0, lay::clientWidth,
                      lay::clientHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    setStandardProperties(display, window, caption);
    setDesktopProperties(display, window, caption);
    WindowAtoms atoms = windowAtoms(display);
    XSetWMProtocols(display, window, &atoms.deleteWindow, 1);
    return window;
}

}  // namespace platform::x11
