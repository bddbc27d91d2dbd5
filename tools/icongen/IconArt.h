#pragma once
// The program's icon, drawn as palette images: a white window sheet at a slant with a cyan title
// band along its top edge, a black outline and a grey shadow at its lower right.

#include <array>
#include <cstdint>
#include <vector>

namespace icongen {

struct Rgb {
    std::uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};

// A square palette image with a transparency mask; rows run top to bottom.
struct IconImage {
    int size = 0;          // width and height in pixels
    int bitsPerPixel = 0;  // 1 or 4
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> index;  // palette index per pixel
    std::vector<bool> transparent;    // per pixel

    int at(int x, int y) const { return y * size + x; }
};

// The standard 16-colour palette, in its usual order.
extern const std::array<Rgb, 16> palette16;
inline constexpr Rgb black{0, 0, 0};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb cyan{0, 255, 255};
inline constexpr Rgb grey{128, 128, 128};

// The icon at `size` pixels in 16 colours.
IconImage drawColour(int size);
// The same shape at `size` pixels in black and white.
IconImage drawMonochrome(int size);

}  // namespace icongen
