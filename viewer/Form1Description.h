#pragma once
// What the window is made from: its caption and the 24 frames that its image holders carry, which
// the build places inside the program.

#include "Platform.h"

namespace viewer {

inline constexpr std::string_view caption =
    "Quorvel   H-8 EvenFiring   PerfectlyBalanced (as WankelRotaryEngine)           "
    "Use: SpaceBar + - / * mouse , .      ESC to Quit";

// The stored JPEG of each image holder, Image1 first.
std::span<const std::span<const std::byte>> embeddedFrames();

platform::FormDescription form1Description();

}  // namespace viewer
