#pragma once
// The mouse rules that every window system shares: which button presses, releases and pointer moves
// over the window's client area become Picture1's Click, DblClick and MouseMove. Each window system
// feeds it what it sees, in client-area pixels; it includes no toolkit header.

#include <chrono>
#include <cstdint>
#include <optional>

#include "Platform.h"

namespace platform {

// The buttons that click. Wheel "buttons" and extra buttons are not fed in.
enum class MouseButton { left, right, middle };

// When a press completes a double click: decided by the window system (Win32 tells with its own
// message), or by the usual rule of a second press of the same button within a time and a distance
// of the first (X11, with the desktop's settings or the toolkit defaults).
struct DoubleClickRule {
    static constexpr std::chrono::milliseconds defaultTime{400};
    static constexpr int defaultDistance = 5;

    static DoubleClickRule decidedBySystem() { return {}; }
    static DoubleClickRule within(std::chrono::milliseconds time = defaultTime,
                                  int distance = defaultDistance) {
        return {true, time, distance};
    }

    bool timed = false;
    std::chrono::milliseconds time{};
    int distance = 0;  // in pixels, on either axis
};

class PointerTranslator {
public:
    PointerTranslator(FormEvents& form, DoubleClickRule rule) : form_(form), rule_(rule) {}

    // A press at client pixel (x, y). `time` is the window system's timestamp of the event; a time
    // before the last press's (a wrapped clock) never completes a double click. `systemDoubleClick`
    // says that the window system itself reports a double click (only read under
    // DoubleClickRule::decidedBySystem()).
    void press(MouseButton button, int x, int y, std::chrono::milliseconds time,
               bool systemDoubleClick = false);
    void release(MouseButton button, int x, int y);
    // A pointer move; `buttons` and `shift` go to the handler as they are.
    void move(int x, int y, std::int16_t buttons, std::int16_t shift);

    // Whether a button pressed over the picture is still held: until it is released, the window
    // system must go on delivering moves from wherever the pointer goes (capture).
    bool capturing() const { return heldInside_ != 0; }
    // The window system gave the pointer to another window while buttons were held: their releases
    // will not come here, so none of them stays held or makes a click.
    void captureLost();

private:
    static unsigned bit(MouseButton button) { return 1u << static_cast<unsigned>(button); }
    bool completesDoubleClick(MouseButton button, int x, int y, std::chrono::milliseconds time,
                              bool systemDoubleClick);

    struct Press {
        MouseButton button;
        int x, y;
        std::chrono::milliseconds time;
    };

    FormEvents& form_;
    DoubleClickRule rule_;
    unsigned heldInside_ = 0;  // buttons pressed over the picture and not yet released
    // The button pressed over the picture whose release, also over it, makes a click.
    std::optional<MouseButton> clickPending_;
    // The press that a second one may complete into a double click.
    std::optional<Press> lastPress_;
};

}  // namespace platform
