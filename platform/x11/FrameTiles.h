#pragma once
// Consecutive frames differ only where the mechanism moves; the black around it and much of the
// mechanism's frame stay as they are. Sending the server only the tiles that differ from the
// picture on screen halves what it copies for each frame shown.

#include <cstdint>
#include <vector>

#include "x11/Area.h"

namespace platform::x11 {

// A signature of each square tile of a picture, over the part of it that the window shows. Equal
// signatures mean equal pixels, but for a chance of one in 2^64.
class TileSignatures {
public:
    static constexpr int tileSize = 16;

    // `pixels`: rows `pitch` pixels apart; the part shown is `width` x `height` from the top-left.
    TileSignatures(const std::uint32_t* pixels, int pitch, int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    std::uint64_t at(int column, int row) const {
        return signatures_[static_cast<std::size_t>(row * columns_ + column)];
    }

private:
    int width_, height_, columns_, rows_;
    std::vector<std::uint64_t> signatures_;
};

// Areas that together cover every tile in which `to` differs from `from`, few and large: tiles that
// differ along a row of tiles join into one area where at most `joinGap` equal tiles lie between
// them, and areas of the same columns in rows one below the other join into one. The two must
// cover the same part of a picture.
std::vector<Area> changedAreas(const TileSignatures& from, const TileSignatures& to,
                               int joinGap = 2);

}  // namespace platform::x11
