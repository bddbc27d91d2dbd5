/*
 * Hashes each 16-pixel square tile of a picture into a 64-bit signature, and compares two grids of
 * signatures to find where they differ. TileSignatures walks the tiles row by row, and within a
 * row column by column, storing them in the row-major order that at() reads back. changedAreas
 * scans both grids in the same order. It joins nearby differing tiles into horizontal runs, then
 * extends an area from the row above when a run has exactly its columns.
 */
#include "x11/FrameTiles.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace platform::x11 {
namespace {

// One multiply-and-mix chain for each of four lanes, so that the processor runs them side by side.
constexpr std::uint64_t laneSeeds[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full,
                                        0x165667B19E3779F9ull, 0xD6E8FEB86659FD93ull};
constexpr std::uint64_t multiplier = 0x9FB21C651E98DF25ull;

std::uint64_t mix(std::uint64_t lane, std::uint64_t value) {
    // The xor brings the value in, the multiply spreads it across the bits, and the shift folds
    // the high bits back down.
    lane = (lane ^ value) * multiplier;
    return lane ^ (lane >> 29);
}

std::uint64_t tileSignature(const std::uint32_t* pixels, int pitch, int width, int height) {
    std::uint64_t lanes[4] = {laneSeeds[0], laneSeeds[1], laneSeeds[2], laneSeeds[3]};
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        int x = 0;
        for (; x + 8 <= width; x += 8)  // four pairs of pixels, one to a lane
            for (int lane = 0; lane < 4; ++lane) {
                std::uint64_t pair;
                // memcpy reads two neighbouring pixels as one 64-bit word without relying on the
                // row's alignment.
                std::memcpy(&pair, row + x + 2 * lane, sizeof pair);
                lanes[lane] = mix(lanes[lane], pair);
            }
        // Leftover pixels go to lane x % 4 (width 10: pixels 8 and 9 go to lanes 0 and 1). Bit 32
        // marks them as lone pixels.
        for (; x < width; ++x) lanes[x % 4] = mix(lanes[x % 4], row[x] | std::uint64_t{1} << 32);
    }
    std::uint64_t signature = 0;
    // The lanes fold in a fixed order, so equal pixels always give equal signatures.
    for (std::uint64_t lane : lanes) signature = mix(signature, lane);
    return signature;
}

int tilesFor(int pixels) {
    // Rounds up: 100 pixels need 7 tiles, the last one 4 wide.
    return (pixels + TileSignatures::tileSize - 1) / TileSignatures::tileSize;
}

}  // namespace

TileSignatures::TileSignatures(const std::uint32_t* pixels, int pitch, int width, int height)
    : width_(width), height_(height), columns_(tilesFor(width)), rows_(tilesFor(height)) {
    signatures_.reserve(static_cast<std::size_t>(columns_ * rows_));
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column) {
            const int x = column * tileSize, y = row * tileSize;
            // Edge tiles are clipped: with width 100, column 6 starts at x 96 and is 4 pixels
            // wide.
            signatures_.push_back(tileSignature(pixels + static_cast<std::ptrdiff_t>(y) * pitch + x,
                                                pitch, std::min(tileSize, width - x),
                                                std::min(tileSize, height - y)));
        }
}

std::vector<Area> changedAreas(const TileSignatures& from, const TileSignatures& to, int joinGap) {
    if (from.width() != to.width() || from.height() != to.height())
        throw std::invalid_argument("tile signatures of differently sized parts");
    constexpr int size = TileSignatures::tileSize;
    std::vector<Area> areas;
    // Only these areas may grow downward; they are indices into `areas`.
    std::vector<std::size_t> above;  // the areas that end on the row of tiles above
    for (int row = 0; row < to.rows(); ++row) {
        const int y = row * size;
        const int height = std::min(size, to.height() - y);
        std::vector<std::size_t> here;
        for (int column = 0; column < to.columns();) {
            if (from.at(column, row) == to.at(column, row)) {
                ++column;
                continue;
            }
            int last = column;  // the run's last differing tile
            // With joinGap 2, differing tiles at columns 3 and 6 join into one run, but tiles at 3
            // and 7 do not.
            for (int next = column + 1; next < to.columns() && next <= last + joinGap + 1; ++next)
                if (from.at(next, row) != to.at(next, row)) last = next;
            const Area run{column * size, y,
                           std::min(to.width(), (last + 1) * size) - column * size, height};
            // A run extends an area from the row above only when its x and width match exactly;
            // otherwise it starts a new area.
            const auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
                return areas[i].x == run.x && areas[i].width == run.width;
            });
            if (same != above.end()) {
                areas[*same].height += height;
                here.push_back(*same);
            } else {
                here.push_back(areas.size());
                areas.push_back(run);
            }
            // Scanning resumes after the run, so the equal tiles joined inside it are not looked
            // at again.
            column = last + 1;
        }
        // Areas that no run on this row continued can no longer grow.
        above = std::move(here);
    }
    return areas;
}

}  // namespace platform::x11
