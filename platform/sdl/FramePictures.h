#pragma once
// The image holders' pictures: each stored JPEG decoded once, when the window is made, into a texture
// that is only ever copied from afterwards.

#include <vector>

#include "Platform.h"
#include "sdl/SdlHandles.h"

namespace platform::sdl {

class TexturePicture final : public Picture {
public:
    explicit TexturePicture(TextureHandle texture, int width, int height)
        : texture_(std::move(texture)), width_(width), height_(height) {}
    SDL_Texture* texture() const { return texture_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    TextureHandle texture_;
    int width_;
    int height_;
};

// Decodes every stored JPEG, on all cores, straight into the memory of its texture. Throws, naming the
// image holder, when a picture cannot be decoded.
std::vector<std::shared_ptr<const TexturePicture>> decodeImageHolders(
    SDL_Renderer* renderer, std::span<const std::span<const std::byte>> jpegs);

}  // namespace platform::sdl
