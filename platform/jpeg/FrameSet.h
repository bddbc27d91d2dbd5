#pragma once
// The image holders' stored JPEGs decoded together: laid out one after another in one block of
// memory that the window system provides, and decoded on all cores.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "jpeg/JpegDecoder.h"

namespace platform::jpeg {

inline constexpr int bytesPerPixel = 4;

// Where one picture's pixels lie in the block.
struct Placement {
    Size size;
    std::size_t offset = 0;
    int pitch() const { return size.width * bytesPerPixel; }
    std::size_t bytes() const {
        return static_cast<std::size_t>(pitch()) * static_cast<std::size_t>(size.height);
    }
};

// Reads every header and places the pictures one after another. Throws, naming the image holder,
// when a header cannot be read.
std::vector<Placement> placeOneAfterAnother(std::span<const std::span<const std::byte>> jpegs);
// The bytes that the placed pictures take together.
std::size_t totalBytes(const std::vector<Placement>& places);

// Decodes every picture into its place in `pixels`, on all cores. Throws, naming the image holder,
// when a picture cannot be decoded.
void decodeAll(std::span<const std::span<const std::byte>> jpegs,
               const std::vector<Placement>& places, std::uint8_t* pixels);

}  // namespace platform::jpeg
