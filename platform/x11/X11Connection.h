#pragma once
// The connection to the X server: opened once, and what becomes of X errors and of a lost
// connection.

#include <X11/Xlib.h>

#include <memory>

#include "HandleDeleter.h"

namespace platform::x11 {

using DisplayHandle = std::unique_ptr<Display, Deleter<XCloseDisplay>>;

// Opens the display that DISPLAY names; throws when DISPLAY is not set, and, naming the display,
// when no server answers there.
DisplayHandle openDisplay();

// From here on an X error ends the process with a message naming the error and the request that
// caused it, and a lost connection ends it with a message naming the display.
void endOnErrors();

// While one lives, X errors are collected instead of ending the process: for requests that may fail
// for reasons not of the viewer's making (a remote server that cannot reach shared memory, a focus
// request that lost a race with the window manager, a settings owner that has gone).
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    // Waits until the server has answered every request so far; whether any of them failed.
    bool caughtError();

private:
    Display* display_;
    ErrorTrap* outer_;
    bool caught_ = false;
    friend int onError(Display*, XErrorEvent*);
};

}  // namespace platform::x11
