#pragma once
// The image holders' pictures: each stored JPEG decoded once, when the window is made, into memory
// that is only ever copied from afterwards.

#include <vector>

#include "Platform.h"
#include "sdl/SdlHandles.h"

namespace platform::sdl {

// Fresh memory straight from the kernel, for the pixels of all the frames. It is mapped rather than
// allocated so that nothing clears it first: its pages arrive as the decoding threads first write
// them, on all cores at once, and in huge pages where the kernel allows.
class PixelMemory {
public:
    explicit PixelMemory(std::size_t bytes);
    ~PixelMemory();
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;
    std::uint8_t* data() const { return data_; }

private:
    std::uint8_t* data_;
    std::size_t size_;
};

class FramePicture final : public Picture {
public:
    FramePicture(std::shared_ptr<const PixelMemory> memory, SurfaceHandle surface)
        : memory_(std::move(memory)), surface_(std::move(surface)) {}
    // A view of the decoded pixels, to copy from.
    SDL_Surface* surface() const { return surface_.get(); }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }

private:
    std::shared_ptr<const PixelMemory> memory_;  // outlives the surface that views it
    SurfaceHandle surface_;
};

// Decodes every stored JPEG, on all cores, into one block of memory that the pictures share.
// Throws, naming the image holder, when a picture cannot be decoded.
std::vector<std::shared_ptr<const FramePicture>> decodeImageHolders(
    std::span<const std::span<const std::byte>> jpegs);

}  // namespace platform::sdl
