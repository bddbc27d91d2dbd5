#pragma once
// The character codes that a key press types, as the viewer's KeyPress handler takes them: read
// through the keyboard map, so the user's layout, Shift and the numeric keypad count as they do
// in any other program, and Esc, Enter, Backspace, Tab and Ctrl with a letter type their control
// codes.

#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

namespace platform::x11 {

std::vector<std::int16_t> typedCodes(XKeyEvent& key);

}  // namespace platform::x11
