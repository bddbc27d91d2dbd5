#pragma once
// The desktop's double-click time and distance, as a desktop publishes them to every program
// through XSETTINGS (Net/DoubleClickTime, Net/DoubleClickDistance).

#include <X11/Xlib.h>

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "PointerTranslator.h"

namespace platform::x11 {

// The integer settings of an _XSETTINGS_SETTINGS property. A damaged property gives those read
// before the damage.
std::map<std::string, std::int32_t> integerSettings(std::span<const unsigned char> property);

// The rule from the settings where they are given, the usual toolkit defaults otherwise.
DoubleClickRule doubleClickRule(const std::map<std::string, std::int32_t>& settings);

// Reads the settings of the desktop on `display`'s default screen; none where no desktop
// publishes any.
std::map<std::string, std::int32_t> desktopSettings(Display* display);

}  // namespace platform::x11
