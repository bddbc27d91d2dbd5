#pragma once
// JPEG decoding with libjpeg-turbo, straight into caller-owned 32-bit pixels.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::jpeg {

struct Size {
    int width = 0;
    int height = 0;
};

// Outcome of a decoding call: `error` is empty on success, else libjpeg's own message.
struct Result {
    Size size;
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads only the header, to learn the picture's size.
Result readSize(std::span<const std::byte> jpeg);

// Decodes the whole picture into `pixels`, rows `pitch` bytes apart, four bytes a pixel in the
// order blue, green, red, padding (XRGB8888 on a little-endian machine). The buffer must hold the
// size that readSize() reports.
Result decodeXrgb(std::span<const std::byte> jpeg, std::uint8_t* pixels, int pitch);

}  // namespace platform::jpeg
