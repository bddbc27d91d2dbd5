#pragma once
// Which character codes a key press types, as the viewer's KeyPress handler expects them: the code
// of each typed character, and the control codes that keys like Esc and Enter type.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <SDL.h>

namespace platform::sdl {

// The control code typed by a key that produces no text event: Esc and Ctrl+[ give 27, Backspace 8,
// Tab 9, Enter 13, Ctrl with a letter 1..26. Nothing for keys that type no character.
std::optional<std::int16_t> controlCode(const SDL_Keysym& key);

// The character codes of text typed, one per character. Characters beyond 16 bits have no code.
std::vector<std::int16_t> textCodes(std::string_view utf8);

}  // namespace platform::sdl
