#include "IconArt.h"

#include <algorithm>

namespace icongen {

const std::array<Rgb, 16> palette16{{{0, 0, 0},
                                     {128, 0, 0},
                                     {0, 128, 0},
                                     {128, 128, 0},
                                     {0, 0, 128},
                                     {128, 0, 128},
                                     {0, 128, 128},
                                     {192, 192, 192},
                                     {128, 128, 128},
                                     {255, 0, 0},
                                     {0, 255, 0},
                                     {255, 255, 0},
                                     {0, 0, 255},
                                     {255, 0, 255},
                                     {0, 255, 255},
                                     {255, 255, 255}}};

namespace {

// The drawing is laid out on a 32-unit square; smaller icons sample the same shapes.
constexpr double units = 32;
// The sheet: a parallelogram whose top edge runs from x 10 to 28 at y 4 and whose bottom edge,
// shifted left by the slant, runs from x 3 to 21 at y 25.
constexpr double sheetTop = 4, sheetBottom = 25;
constexpr double topLeft = 10, bottomLeft = 3, sheetWidth = 18;
constexpr double bandBottom = 10;   // the title band fills the sheet down to here
constexpr double shadowOffset = 3;  // how far the shadow falls right and down

bool inSheet(double x, double y) {
    if (y < sheetTop || y > sheetBottom) return false;
    const double left =
        topLeft + (bottomLeft - topLeft) * (y - sheetTop) / (sheetBottom - sheetTop);
    return x >= left && x <= left + sheetWidth;
}

enum class Part { None, Shadow, Outline, Band, Sheet };

// What the pixel at column x, row y of a `size`-pixel icon shows.
Part partAt(int size, int x, int y) {
    const double scale = units / size;
    const auto inside = [&](int px, int py) {
        return inSheet((px + 0.5) * scale, (py + 0.5) * scale);
    };
    if (!inside(x, y)) {
        const double shift = std::max(1.0, shadowOffset / scale);  // at least one pixel at any size
        const bool shaded = inSheet((x + 0.5 - shift) * scale, (y + 0.5 - shift) * scale);
        return shaded ? Part::Shadow : Part::None;
    }
    if (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1))
        return Part::Outline;
    // The line under the band belongs to the outline, which parts it from the sheet.
    const double below = (y + 1.5) * scale;
    if ((y + 0.5) * scale < bandBottom) return below < bandBottom ? Part::Band : Part::Outline;
    return Part::Sheet;
}

int paletteIndex(const std::vector<Rgb>& palette, Rgb colour) {
    return static_cast<int>(std::find(palette.begin(), palette.end(), colour) - palette.begin());
}

// Draws every pixel with the colour `colourOf` gives its part; Part::None stays transparent.
template <typename ColourOf>
IconImage draw(int size, int bitsPerPixel, std::vector<Rgb> palette, ColourOf colourOf) {
    IconImage image{size, bitsPerPixel, std::move(palette),
                    std::vector<std::uint8_t>(size * size, 0),
                    std::vector<bool>(size * size, true)};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Part part = partAt(size, x, y);
            if (part == Part::None) continue;
            image.transparent[image.at(x, y)] = false;
            image.index[image.at(x, y)] =
                static_cast<std::uint8_t>(paletteIndex(image.palette, colourOf(part)));
        }
    return image;
}

}  // namespace

IconImage drawColour(int size) {
    return draw(size, 4, {palette16.begin(), palette16.end()}, [](Part part) {
        switch (part) {
            case Part::Shadow:
                return grey;
            case Part::Band:
                return cyan;
            case Part::Sheet:
                return white;
            default:
                return black;
        }
    });
}

IconImage drawMonochrome(int size) {
    // Two colours: the band and the shadow turn black, the sheet stays white.
    return draw(size, 1, {black, white},
                [](Part part) { return part == Part::Sheet ? white : black; });
}

}  // namespace icongen
