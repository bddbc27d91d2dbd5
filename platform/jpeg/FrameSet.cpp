/*
 * Reads every JPEG header to lay the pictures end to end in one pixel block, then decodes them
 * into it on several threads. ParallelDecode starts its helpers in the constructor; finish() makes
 * the caller decode beside them, joins them and throws the first failure in holder order. The
 * spans of JPEG bytes and the pixel block must outlive the decode.
 */
#include "jpeg/FrameSet.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace platform::jpeg {
namespace {

std::string failure(std::size_t index, const std::string& error) {
    return "cannot decode the picture of Image" + std::to_string(index + 1) + ": " + error;
}

}  // namespace

std::vector<Placement> placeOneAfterAnother(std::span<const std::span<const std::byte>> jpegs) {
    std::vector<Placement> places;
    std::size_t offset = 0;
    for (std::size_t i = 0; i < jpegs.size(); ++i) {
        const Result header = readSize(jpegs[i]);
        if (!header.ok()) throw std::runtime_error(failure(i, header.error));
        places.push_back({header.size, offset});
        offset += places.back().bytes();
    }
    return places;
}

std::size_t totalBytes(const std::vector<Placement>& places) {
    // Pictures lie end to end, so the total is where the last one ends: two 100x50 pictures take
    // 20000 bytes each, at offsets 0 and 20000, 40000 in all.
    return places.empty() ? 0 : places.back().offset + places.back().bytes();
}

ParallelDecode::ParallelDecode(std::span<const std::span<const std::byte>> jpegs,
                               const std::vector<Placement>& places, std::uint8_t* pixels)
    : jpegs_(jpegs), places_(places), pixels_(pixels), errors_(jpegs.size()) {
    // The caller makes the last of one thread a core when it joins in.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // With 8 cores and 3 pictures two helpers start, the caller making the third thread; with no
    // pictures or one, none starts.
    for (unsigned t = 1; t < std::min<std::size_t>(cores, jpegs.size()); ++t)
        helpers_.emplace_back([this] { decodeWhatIsLeft(); });
}

ParallelDecode::~ParallelDecode() { helpers_.clear(); }

void ParallelDecode::decodeWhatIsLeft() {
    // Each fetch of next_ hands out a distinct index, so each picture is decoded once and each
    // error slot is written by one thread only, with no lock.
    for (std::size_t i = next_++; i < jpegs_.size(); i = next_++) {
        const Result result =
            decodeXrgb(jpegs_[i], pixels_ + places_[i].offset, places_[i].pitch());
        if (!result.ok()) errors_[i] = failure(i, result.error);
    }
}

void ParallelDecode::finish() {
    decodeWhatIsLeft();
    helpers_.clear();  // joins
    // Errors are read only after the helpers have joined; the one thrown is the lowest holder's,
    // not the earliest to fail.
    for (const std::string& error : errors_)
        if (!error.empty()) throw std::runtime_error(error);
}

void decodeAll(std::span<const std::span<const std::byte>> jpegs,
               const std::vector<Placement>& places, std::uint8_t* pixels) {
    ParallelDecode(jpegs, places, pixels).finish();
}

}  // namespace platform::jpeg
