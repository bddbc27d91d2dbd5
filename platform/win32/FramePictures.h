#pragma once
// The image holders' pictures: each stored JPEG decoded once, when the window is made, by the
// system's own imaging component into device-independent pixels that are only ever copied to the
// screen.

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "Platform.h"

namespace platform::win32 {

class PixelPicture final : public Picture {
public:
    PixelPicture(int width, int height, std::vector<std::uint32_t> pixels);
    int width() const { return width_; }
    int height() const { return height_; }
    // Top-down rows of 32-bit blue-green-red pixels, and how GDI is to read them.
    const std::uint32_t* pixels() const { return pixels_.data(); }
    const BITMAPINFO& format() const { return format_; }

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    BITMAPINFO format_{};
};

// Decodes every stored JPEG. Throws, naming the image holder, when a picture cannot be decoded.
// Needs COM to be initialised on the calling thread.
std::vector<std::shared_ptr<const PixelPicture>> decodeImageHolders(
    std::span<const std::span<const std::byte>> jpegs);

}  // namespace platform::win32
