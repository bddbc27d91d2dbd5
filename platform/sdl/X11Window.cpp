/*
 * Reaches the X11 display and window behind an SDL window through SDL's window-manager info, then
 * either writes a Motif hints property on that window or installs a process-wide Xlib I/O error
 * handler. Each public call first checks that the window really is on X11 and does nothing
 * otherwise.
 */
#include "sdl/X11Window.h"

#include <cstdio>
#include <cstdlib>

#include <SDL_syswm.h>

namespace platform::sdl {
namespace {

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

// SDL_VERSION must fill info.version before SDL_GetWindowWMInfo fills the rest; a false result
// keeps callers from reading the x11 member of another subsystem's union.
bool x11Window(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

int onLostDisplay(Display*) {
    std::fputs("h8viewer: lost the connection to the display\n", stderr);
    // Xlib gives an I/O error handler no way back, so the process ends here at once with status 2.
    std::_Exit(2);
}

}  // namespace

void restrictDecorations(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!x11Window(window, info)) return;
    Display* display = info.info.x11.display;
    const MotifHints hints{hintsFunctions | hintsDecorations, functionMove,
                           decorBorder | decorTitle, 0, 0};
    const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // With format 32 Xlib reads each element as a C long, so the count is five: the struct's five
    // long-sized fields.
    XChangeProperty(display, info.info.x11.window, property, property, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&hints), sizeof hints / sizeof(long));
    XFlush(display);
}

void endOnLostDisplay(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (x11Window(window, info)) XSetIOErrorHandler(onLostDisplay);
}

}  // namespace platform::sdl
