/*
 * Tests TileSignatures and changedAreas on a 70×50 picture stored with rows 80 pixels apart.
 * Pixels are flipped in a second copy, and the returned areas must cover the tiles that differ,
 * join tiles within joinGap along a row, join the same columns down rows, and stay inside the
 * visible 70×50. Comparing signatures of different sizes must throw invalid_argument.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "x11/FrameTiles.h"

namespace platform::x11 {
namespace {

// From the expected areas below, 4T + 6 = 70 and 3T + 2 = 50, so a tile is 16 pixels.
constexpr int T = TileSignatures::tileSize;

// A picture of 70 x 50 pixels (tiles of the last column and row cut short) in rows 80 pixels
// apart, as the window's pictures are wider than what it shows.
struct Picture {
    static constexpr int width = 70, height = 50, pitch = 80;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(pitch * height, 0x102030);
    // The XOR flips one green bit, so a second change of the same pixel restores it.
    void change(int x, int y) { pixels[static_cast<std::size_t>(y * pitch + x)] ^= 0x000100; }
    TileSignatures tiles() const { return TileSignatures(pixels.data(), pitch, width, height); }
};

TEST(FrameTiles, AreasCoverTheTilesThatDifferJoinedAlongAndDownRows) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> changed;  // pixels changed in the second picture
        int joinGap;
        std::vector<Area> areas;
    };
    // A joinGap of 1 joins tiles with one tile between them but keeps apart tiles with two
    // between; a gap of 0 keeps tiles in different columns as separate areas.
    const Case cases[] = {
        {"the same picture", {}, 2, {}},
        {"one pixel", {{17, 3}}, 2, {{T, 0, T, T}}},
        {"the last, narrower column and shorter row", {{69, 49}}, 2, {{4 * T, 3 * T, 6, 2}}},
        {"two tiles one apart, joined", {{0, 0}, {2 * T, 0}}, 1, {{0, 0, 3 * T, T}}},
        {"two tiles two apart, kept apart",
         {{0, 0}, {3 * T, 0}},
         1,
         {{0, 0, T, T}, {3 * T, 0, T, T}}},
        {"the same columns in rows one below the other",
         {{20, 5}, {20, 20}, {20, 40}},
         2,
         {{T, 0, T, 3 * T}}},
        {"other columns on the row below",
         {{20, 5}, {40, 20}},
         0,
         {{T, 0, T, T}, {2 * T, T, T, T}}},
        {"a pixel outside what the window shows", {{75, 10}}, 2, {}},
    };
    for (const Case& c : cases) {
        Picture from, to;
        for (auto [x, y] : c.changed) to.change(x, y);
        // from is the unchanged picture, so only the flipped pixels can differ.
        EXPECT_EQ(changedAreas(from.tiles(), to.tiles(), c.joinGap), c.areas) << c.what;
    }
}

TEST(FrameTiles, EveryChangedPixelLiesInAnArea) {
    // The fixed seed gives the same pixels on every run.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        Picture from, to;
        std::vector<std::pair<int, int>> changed;
        for (int i = std::uniform_int_distribution<int>(1, 12)(random); i > 0; --i) {
            changed.emplace_back(
                std::uniform_int_distribution<int>(0, Picture::width - 1)(random),
                std::uniform_int_distribution<int>(0, Picture::height - 1)(random));
            to.change(changed.back().first, changed.back().second);
        }
        const auto areas = changedAreas(from.tiles(), to.tiles());
        for (auto [x, y] : changed) {
            const bool covered = std::any_of(areas.begin(), areas.end(), [&](const Area& a) {
                return x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
            });
            // A pixel changed twice is back as it was.
            const bool changedBack =
                std::count(changed.begin(), changed.end(), std::pair{x, y}) % 2 == 0;
            EXPECT_TRUE(covered || changedBack)
                << "pixel " << x << ", " << y << " in round " << round;
        }
        // The areas stay inside the 70 visible columns, even though each stored row is 80 pixels
        // long.
        for (const Area& a : areas)
            EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= Picture::width &&
                        a.y + a.height <= Picture::height);
    }
}

TEST(FrameTiles, PartsOfDifferentSizesCannotBeCompared) {
    Picture picture;
    const TileSignatures whole = picture.tiles();
    // The same pixels seen only 60 wide give a tile grid of a different size.
    const TileSignatures part(picture.pixels.data(), Picture::pitch, 60, 50);
    EXPECT_THROW(changedAreas(whole, part), std::invalid_argument);
}

}  // namespace
}  // namespace platform::x11
