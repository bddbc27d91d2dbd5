/*
 * Decodes all the image holders' JPEGs into one memory-mapped block and wraps each picture as an
 * SDL surface viewing its part of it. Headers are read first, to place the pictures end to end and
 * size the block. The calling thread and helper threads then share the decoding through an atomic
 * counter, and the first failure in holder order is thrown. Every FramePicture holds the shared
 * block, so the mapping lasts until the last picture is gone.
 */
#include "sdl/FramePictures.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "jpeg/JpegDecoder.h"

namespace platform::sdl {
namespace {

constexpr int bytesPerPixel = 4;
// 2 MiB, the unit the mapping is rounded up to.
constexpr std::size_t hugePage = std::size_t{2} << 20;

std::string holderName(std::size_t index) { return "Image" + std::to_string(index + 1); }

// Where one picture's pixels go in the shared block.
struct Placement {
    jpeg::Size size;
    std::size_t offset = 0;
    int pitch() const { return size.width * bytesPerPixel; }
};

std::vector<Placement> placeAll(std::span<const std::span<const std::byte>> jpegs,
                                std::size_t& total) {
    std::vector<Placement> places;
    total = 0;
    for (std::size_t i = 0; i < jpegs.size(); ++i) {
        const jpeg::Result header = jpeg::readSize(jpegs[i]);
        if (!header.ok())
            throw std::runtime_error("cannot decode the picture of " + holderName(i) + ": " +
                                     header.error);
        places.push_back({header.size, total});
        total += static_cast<std::size_t>(places.back().pitch()) *
                 static_cast<std::size_t>(header.size.height);
    }
    return places;
}

// Decodes every picture into its place; returns the first failure, if any.
std::string decodeAll(std::span<const std::span<const std::byte>> jpegs,
                      const std::vector<Placement>& places, std::uint8_t* pixels) {
    std::atomic<std::size_t> next{0};
    std::vector<std::string> errors(jpegs.size());
    auto worker = [&] {
        // Each fetch of next hands out a distinct index, so no picture is decoded twice and each
        // error slot has one writer.
        for (std::size_t i = next++; i < jpegs.size(); i = next++) {
            const jpeg::Result result =
                jpeg::decodeXrgb(jpegs[i], pixels + places[i].offset, places[i].pitch());
            if (!result.ok())
                errors[i] = "cannot decode the picture of " + holderName(i) + ": " + result.error;
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> helpers;
    // With 8 cores and 3 pictures, two helpers start and the caller makes the third thread; with
    // one picture or one core the caller decodes alone.
    for (unsigned t = 1; t < std::min<std::size_t>(cores, jpegs.size()); ++t)
        helpers.emplace_back(worker);
    worker();
    // Joining before the errors are read means no helper is still writing them; the error returned
    // is the lowest holder's, not the earliest to fail.
    helpers.clear();  // joins
    for (const std::string& error : errors)
        if (!error.empty()) return error;
    return {};
}

}  // namespace

PixelMemory::PixelMemory(std::size_t bytes)
    : size_((std::max<std::size_t>(bytes, 1) + hugePage - 1) / hugePage * hugePage) {
    void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::runtime_error(std::string("mmap of the frame memory failed: ") +
                                 std::strerror(errno));
    data_ = static_cast<std::uint8_t*>(mapped);
    madvise(data_, size_, MADV_HUGEPAGE);  // a hint: without it the pages are only smaller
}

PixelMemory::~PixelMemory() { munmap(data_, size_); }

std::vector<std::shared_ptr<const FramePicture>> decodeImageHolders(
    std::span<const std::span<const std::byte>> jpegs) {
    std::size_t total = 0;
    const std::vector<Placement> places = placeAll(jpegs, total);
    // Shared so that each picture below can keep the block alive; if anything throws before they
    // take it, the block is unmapped on the way out.
    auto memory = std::make_shared<const PixelMemory>(total);
    const std::string failure = decodeAll(jpegs, places, memory->data());
    if (!failure.empty()) throw std::runtime_error(failure);

    std::vector<std::shared_ptr<const FramePicture>> pictures;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Placement& place = places[i];
        // The surface views the pixels in the block instead of owning a copy, which is why each
        // picture holds the block; SDL_PIXELFORMAT_RGB888 is 32 bits a pixel with an unused top
        // byte, matching decodeXrgb's blue, green, red, padding order.
        SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormatFrom(
            memory->data() + place.offset, place.size.width, place.size.height, bytesPerPixel * 8,
            place.pitch(), SDL_PIXELFORMAT_RGB888));
        if (!surface) throw sdlFailure("SDL_CreateRGBSurfaceWithFormatFrom for " + holderName(i));
        // With no blending, a copy from the surface writes its pixels as they are, the padding
        // byte never acting as alpha.
        if (SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE) != 0)
            throw sdlFailure("SDL_SetSurfaceBlendMode for " + holderName(i));
        pictures.push_back(std::make_shared<const FramePicture>(memory, std::move(surface)));
    }
    return pictures;
}

}  // namespace platform::sdl
