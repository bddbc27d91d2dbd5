#pragma once
// SDL objects owned through std::unique_ptr, so each is released once and in reverse order of
// making.

#include <memory>
#include <stdexcept>
#include <string>

#include <SDL.h>

#include "HandleDeleter.h"

namespace platform::sdl {

using WindowHandle = std::unique_ptr<SDL_Window, Deleter<SDL_DestroyWindow>>;
using SurfaceHandle = std::unique_ptr<SDL_Surface, Deleter<SDL_FreeSurface>>;

// Names the SDL call that failed and adds SDL's own account of why.
inline std::runtime_error sdlFailure(const std::string& call) {
    return std::runtime_error(call + " failed: " + SDL_GetError());
}

}  // namespace platform::sdl
