#include "x11/X11Connection.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace platform::x11 {

// Xlib's error handlers take no context of their own, so the trap in force is kept here.
namespace {
thread_local ErrorTrap* activeTrap = nullptr;

std::string requestName(Display* display, int major) {
    char name[128] = "";
    const std::string code = std::to_string(major);
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), code.c_str(), name, sizeof name);
    return name;
}

[[noreturn]] int onLostConnection(Display* display) {
    std::fprintf(stderr, "h8viewer: lost the connection to the display %s\n",
                 DisplayString(display));
    std::fflush(nullptr);
    std::_Exit(2);
}

}  // namespace

int onError(Display* display, XErrorEvent* error) {
    if (activeTrap) {
        activeTrap->caught_ = true;
        return 0;
    }
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "h8viewer: run-time error: X error %s in request %d.%d (%s)\n", text,
                 error->request_code, error->minor_code,
                 requestName(display, error->request_code).c_str());
    std::fflush(nullptr);
    std::_Exit(1);
}

DisplayHandle openDisplay() {
    // Without a name Xlib would only fail to open "", which tells the user nothing.
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name)
        throw std::runtime_error("no display to open the window on: DISPLAY is not set");
    DisplayHandle display(XOpenDisplay(name));
    if (!display)
        throw std::runtime_error(std::string("no display to open the window on (cannot open \"") +
                                 name + "\")");
    return display;
}

void endOnErrors() {
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onLostConnection);
}

ErrorTrap::ErrorTrap(Display* display) : display_(display), outer_(activeTrap) {
    XSync(display_, False);  // errors of earlier requests are not this trap's
    activeTrap = this;
}

ErrorTrap::~ErrorTrap() {
    XSync(display_, False);
    activeTrap = outer_;
}

bool ErrorTrap::caughtError() {
    XSync(display_, False);
    return caught_;
}

}  // namespace platform::x11
