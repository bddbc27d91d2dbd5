#pragma once
// A private X server with a window manager that honours Motif hints, for one test.

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Process.h"

namespace e2e {

// Polls `condition` every few milliseconds until it holds or `deadline` passes.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline);

// Whether a window manager takes up the session's windows. Without one, every client may move and
// resize any window, as on a bare server.
enum class WindowManager { mwm, none };

class XSession {
public:
    // Starts Xvfb on a free display, with `serverOptions` besides its own, then the window manager,
    // and waits for both.
    explicit XSession(const std::vector<std::string>& serverOptions = {},
                      WindowManager windowManager = WindowManager::mwm);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    Display* display() const { return display_; }
    const std::string& name() const { return name_; }  // ":N"
    std::string environment() const { return "DISPLAY=" + name_; }
    pid_t serverPid() const { return server_->pid(); }
    // Ends the X server, as when a desktop session goes away.
    void killServer();

private:
    void startWindowManager();
    std::unique_ptr<Process> server_;
    std::unique_ptr<Process> windowManager_;
    std::string name_;
    Display* display_ = nullptr;
};

}  // namespace e2e
