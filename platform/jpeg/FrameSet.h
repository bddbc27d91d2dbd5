#pragma once
// The image holders' stored JPEGs decoded together: laid out one after another in one block of
// memory that the window system provides, and decoded on all cores.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <thread>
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

// Decodes every picture into its place in a block of pixels, on all cores: helper threads start at
// once, so the caller can go on with other work before it joins them in finish().
class ParallelDecode {
public:
    ParallelDecode(std::span<const std::span<const std::byte>> jpegs,
                   const std::vector<Placement>& places, std::uint8_t* pixels);
    ~ParallelDecode();  // waits for the helpers
    ParallelDecode(const ParallelDecode&) = delete;
    ParallelDecode& operator=(const ParallelDecode&) = delete;

    // Decodes beside the helpers until every picture is done. Throws, naming the image holder,
    // when a picture cannot be decoded.
    void finish();

private:
    void decodeWhatIsLeft();

    std::span<const std::span<const std::byte>> jpegs_;
    std::vector<Placement> places_;
    std::uint8_t* pixels_;
    std::atomic<std::size_t> next_{0};
    std::vector<std::string> errors_;
    std::vector<std::jthread> helpers_;
};

// The same, all at once.
void decodeAll(std::span<const std::span<const std::byte>> jpegs,
               const std::vector<Placement>& places, std::uint8_t* pixels);

}  // namespace platform::jpeg
