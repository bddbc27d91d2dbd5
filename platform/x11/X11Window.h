#pragma once
// The viewer's top-level window as the desktop sees it: its caption, class, fixed size and
// decorations.

#include <X11/Xlib.h>

#include <string_view>

namespace platform::x11 {

// The atoms the window's events are told apart by.
struct WindowAtoms {
    Atom protocols;     // WM_PROTOCOLS
    Atom deleteWindow;  // WM_DELETE_WINDOW, the desktop's close request
};

// Makes the window, not yet mapped: client area of the picture box's size, the caption as WM_NAME
// and _NET_WM_NAME, WM_CLASS of the program's name, the process id, a fixed size, a title bar and
// border only, and the close request asked for as a message. The desktop places it.
Window createForm1Window(Display* display, std::string_view caption, long eventMask);

WindowAtoms windowAtoms(Display* display);

}  // namespace platform::x11
