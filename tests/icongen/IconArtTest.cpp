// The icon's images and the files that carry them.
#include <gtest/gtest.h>

#include <set>

#include "IconFiles.h"

namespace {

using icongen::IconImage;
using icongen::Rgb;

// Transparent pixels are skipped, so whatever index they hold never adds a colour.
std::set<std::tuple<int, int, int>> opaqueColours(const IconImage& image) {
    std::set<std::tuple<int, int, int>> colours;
    for (std::size_t i = 0; i < image.index.size(); ++i)
        if (!image.transparent[i]) {
            const Rgb c = image.palette[image.index[i]];
            colours.insert({c.r, c.g, c.b});
        }
    return colours;
}

struct Drawing {
    const char* name;
    IconImage image;
    int size;
    int bitsPerPixel;
    std::set<std::tuple<int, int, int>> colours;  // exactly the colours its opaque pixels use
};

const std::tuple<int, int, int> black{0, 0, 0}, white{255, 255, 255}, cyan{0, 255, 255},
    grey{128, 128, 128};

std::vector<Drawing> drawings() {
    return {{"32 px, 2 colours", icongen::drawMonochrome(32), 32, 1, {black, white}},
            {"32 px, 16 colours", icongen::drawColour(32), 32, 4, {black, white, cyan, grey}},
            {"16 px, 16 colours", icongen::drawColour(16), 16, 4, {black, white, cyan, grey}}};
}

TEST(IconArt, EachImageHasItsSizeDepthAndColours) {
    for (const Drawing& d : drawings()) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.image.size, d.size);
        EXPECT_EQ(d.image.bitsPerPixel, d.bitsPerPixel);
        // 1 bit gives a palette of 2 entries and 4 bits gives 16.
        EXPECT_EQ(d.image.palette.size(), std::size_t{1} << d.bitsPerPixel);
        EXPECT_EQ(opaqueColours(d.image), d.colours);
        // A slanted sheet leaves the corners of the square clear.
        EXPECT_TRUE(d.image.transparent[d.image.at(0, 0)]);
        EXPECT_TRUE(d.image.transparent[d.image.at(d.size - 1, d.size - 1)]);
    }
}

TEST(IconArt, TwoColourImageHasTheShapeOfTheColourOne) {
    const IconImage mono = icongen::drawMonochrome(32);
    const IconImage colour = icongen::drawColour(32);
    // Compares the whole per-pixel transparency vector, so the two images must be clear in exactly
    // the same places.
    EXPECT_EQ(mono.transparent, colour.transparent);
}

TEST(IconArt, TitleBandLiesAboveTheWhiteSheet) {
    const IconImage image = icongen::drawColour(32);
    // y grows downward, so every cyan row must lie above the first white row.
    int lowestCyan = -1, highestWhite = image.size;
    for (int y = 0; y < image.size; ++y)
        for (int x = 0; x < image.size; ++x) {
            if (image.transparent[image.at(x, y)]) continue;
            const Rgb c = image.palette[image.index[image.at(x, y)]];
            if (c == icongen::cyan) lowestCyan = std::max(lowestCyan, y);
            if (c == icongen::white) highestWhite = std::min(highestWhite, y);
        }
    EXPECT_LT(lowestCyan, highestWhite);
}

// Reads the icon image resource back: colour index and mask bit of pixel (x, y).
struct ResourceReader {
    const icongen::Bytes& bytes;
    int size, bits;
    // A 40-byte header comes first, then 4 bytes per palette entry: 48 bytes for 1 bit and 104 for
    // 4 bits.
    std::size_t colourStart() const { return 40 + 4 * (std::size_t{1} << bits); }
    std::size_t row(int width, int b) const {
        // Rows are padded to whole 4-byte words: 32 pixels at 4 bits take 16 bytes, and 16 pixels
        // at 1 bit take 2 bytes padded to 4.
        return static_cast<std::size_t>((width * b + 31) / 32 * 4);
    }
    int field(std::size_t start, int b, int x, int y) const {
        const std::size_t line =
            start + row(size, b) * static_cast<std::size_t>(size - 1 - y);  // bottom-up
        const int bit = x * b;
        // Pixels are packed from the high bits down: at 4 bits, x = 3 is bit 12, which is in byte
        // 1 with a shift of 8 − 4 − 4 = 0, the low nibble.
        return (bytes[line + static_cast<std::size_t>(bit / 8)] >> (8 - b - bit % 8)) &
               ((1 << b) - 1);
    }
    int index(int x, int y) const { return field(colourStart(), bits, x, y); }
    int mask(int x, int y) const {
        // The 1-bit mask rows follow all size colour rows and are padded the same way.
        return field(colourStart() + row(size, bits) * static_cast<std::size_t>(size), 1, x, y);
    }
};

TEST(IconFiles, ImageResourceHoldsEveryPixelAndMaskBitBottomUp) {
    for (const Drawing& d : drawings()) {
        SCOPED_TRACE(d.name);
        const icongen::Bytes bytes = icongen::iconImageResource(d.image);
        const ResourceReader reader{bytes, d.size, d.bitsPerPixel};
        for (std::size_t i = 0; i < d.image.palette.size(); ++i) {
            const std::size_t at = 40 + 4 * i;
            // Each palette entry is stored as blue, green, red and then a fourth byte that is not
            // checked.
            EXPECT_EQ((Rgb{bytes[at + 2], bytes[at + 1], bytes[at]}), d.image.palette[i])
                << "palette " << i;
        }
        for (int y = 0; y < d.size; ++y)
            for (int x = 0; x < d.size; ++x) {
                const bool clear = d.image.transparent[d.image.at(x, y)];
                ASSERT_EQ(reader.mask(x, y), clear ? 1 : 0) << x << "," << y;
                // Clear pixels are black in the colour rows, so the mask alone decides what shows.
                ASSERT_EQ(reader.index(x, y), clear ? 0 : d.image.index[d.image.at(x, y)])
                    << x << "," << y;
            }
    }
}

}  // namespace
