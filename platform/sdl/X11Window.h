#pragma once
// What SDL cannot say to an X11 window manager, said directly.

#include <SDL.h>

namespace platform::sdl {

// Asks the window manager for a border and a title bar only, with moving as the only action: no
// window menu, no close, minimise or maximise button, no resizing. Does nothing off X11.
void restrictDecorations(SDL_Window* window);

// Makes a lost connection to the X server end the process with a message and a non-zero status.
void endOnLostDisplay(SDL_Window* window);

}  // namespace platform::sdl
