#include "sdl/FramePictures.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "jpeg/JpegDecoder.h"

namespace platform::sdl {
namespace {

std::string holderName(std::size_t index) { return "Image" + std::to_string(index + 1); }

// A texture with its pixels open for writing, until closed on the rendering thread.
struct OpenTexture {
    TextureHandle texture;
    jpeg::Size size;
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
};

OpenTexture openTexture(SDL_Renderer* renderer, std::span<const std::byte> jpeg, std::size_t index) {
    const jpeg::Result header = jpeg::readSize(jpeg);
    if (!header.ok())
        throw std::runtime_error("cannot decode the picture of " + holderName(index) + ": " + header.error);
    OpenTexture open{TextureHandle(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                     SDL_TEXTUREACCESS_STREAMING, header.size.width,
                                                     header.size.height)),
                     header.size};
    if (!open.texture) throw sdlFailure("SDL_CreateTexture for " + holderName(index));
    void* pixels = nullptr;
    if (SDL_LockTexture(open.texture.get(), nullptr, &pixels, &open.pitch) != 0)
        throw sdlFailure("SDL_LockTexture for " + holderName(index));
    open.pixels = static_cast<std::uint8_t*>(pixels);
    return open;
}

// Decodes every picture into its open texture; returns the first failure, if any.
std::string decodeAll(std::span<const std::span<const std::byte>> jpegs, std::vector<OpenTexture>& open) {
    std::atomic<std::size_t> next{0};
    std::vector<std::string> errors(jpegs.size());
    auto worker = [&] {
        for (std::size_t i = next++; i < jpegs.size(); i = next++) {
            const jpeg::Result result = jpeg::decodeXrgb(jpegs[i], open[i].pixels, open[i].pitch);
            if (!result.ok()) errors[i] = "cannot decode the picture of " + holderName(i) + ": " + result.error;
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < std::min<std::size_t>(cores, jpegs.size()); ++t) helpers.emplace_back(worker);
    worker();
    helpers.clear();  // joins
    for (const std::string& error : errors)
        if (!error.empty()) return error;
    return {};
}

}  // namespace

std::vector<std::shared_ptr<const TexturePicture>> decodeImageHolders(
    SDL_Renderer* renderer, std::span<const std::span<const std::byte>> jpegs) {
    std::vector<OpenTexture> open;
    open.reserve(jpegs.size());
    for (std::size_t i = 0; i < jpegs.size(); ++i) open.push_back(openTexture(renderer, jpegs[i], i));

    const std::string failure = decodeAll(jpegs, open);

    std::vector<std::shared_ptr<const TexturePicture>> pictures;
    for (OpenTexture& texture : open) {
        SDL_UnlockTexture(texture.texture.get());
        SDL_SetTextureBlendMode(texture.texture.get(), SDL_BLENDMODE_NONE);
        pictures.push_back(std::make_shared<const TexturePicture>(std::move(texture.texture),
                                                                  texture.size.width, texture.size.height));
    }
    if (!failure.empty()) throw std::runtime_error(failure);
    return pictures;
}

}  // namespace platform::sdl
