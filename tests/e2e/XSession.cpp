#include "XSession.h"

#include <unistd.h>

#include <stdexcept>
#include <thread>

#include <X11/Xatom.h>

namespace e2e {

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

namespace {

// Starts Xvfb, which writes the number of the display it chose to `fd`.
std::unique_ptr<Process> startServer(int writeFd, const std::vector<std::string>& options) {
    std::vector<std::string> command{"Xvfb",      "-displayfd", std::to_string(writeFd),
                                     "-screen",   "0",          "1280x1024x24",
                                     "-nolisten", "tcp",        "-noreset"};
    command.insert(command.end(), options.begin(), options.end());
    return std::make_unique<Process>(command, std::vector<std::string>{}, "/dev/null");
}

std::string readDisplayNumber(int readFd) {
    std::string number;
    char c;
    while (read(readFd, &c, 1) == 1 && c != '\n') number += c;
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    return ":" + number;
}

bool windowManagerRunning(Display* display) {
    const Atom info = XInternAtom(display, "_MOTIF_WM_INFO", True);
    if (info == None) return false;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), info, 0, 2, False, AnyPropertyType,
                       &type, &format, &items, &after, &data);
    if (data) XFree(data);
    return items > 0;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XSession::XSession(const std::vector<std::string>& serverOptions, WindowManager windowManager) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    server_ = startServer(fds[1], serverOptions);
    close(fds[1]);
    name_ = readDisplayNumber(fds[0]);
    close(fds[0]);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_) throw std::runtime_error("cannot open display " + name_);
    XSetErrorHandler(ignoreErrors);  // windows may go away while a test looks at them
    if (windowManager == WindowManager::none) return;
    startWindowManager();
    const auto managing = [this] { return windowManagerRunning(display_); };
    if (waitUntil(managing, std::chrono::seconds(30))) return;
    // Once, on a loaded machine, mwm never took its display: start it again before giving up.
    startWindowManager();
    if (!waitUntil(managing, std::chrono::seconds(60)))
        throw std::runtime_error("the window manager did not start");
}

void XSession::startWindowManager() {
    windowManager_.reset();  // ends one that never took the display
    windowManager_ = std::make_unique<Process>(
        std::vector<std::string>{"mwm"}, std::vector<std::string>{environment()}, "/dev/null");
}

XSession::~XSession() {
    if (display_ && server_ && server_->running()) XCloseDisplay(display_);
    // mwm ignores SIGTERM; it ends by itself once its server has gone.
    server_.reset();
    windowManager_.reset();
}

void XSession::killServer() {
    server_->terminate();
    server_->waitForExit(std::chrono::seconds(30));
}

}  // namespace e2e
