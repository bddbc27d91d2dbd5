#pragma once
// Reading the committed frame files: raw bytes, their marker segments, and decoded pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace framegen::testing {

using Bytes = std::vector<std::uint8_t>;

Bytes readBytes(const std::string& path);

std::string assetPath(int frame);  // the committed frameNN.jpg

struct Segment {
    std::uint8_t marker = 0;  // the byte after 0xFF
    Bytes payload;            // after the length field; empty for markers without one
};

struct ParsedJpeg {
    std::vector<Segment> segments;  // in file order, SOI and EOI included
    std::size_t bytesAfterEnd = 0;  // anything that follows the end-of-image marker
};

// Walks the markers; the entropy-coded data after the start of scan is skipped.
ParsedJpeg parseJpeg(const Bytes& bytes);

struct RgbImage {
    int width = 0, height = 0;
    Bytes rgb;

    const std::uint8_t* at(int column, int row) const {
        return &rgb[3 * (static_cast<std::size_t>(row) * width + column)];
    }
    int maxChannel(int column, int row) const;
};

RgbImage decodeJpeg(const Bytes& bytes);

}  // namespace framegen::testing
