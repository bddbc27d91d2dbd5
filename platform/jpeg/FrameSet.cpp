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
    return places.empty() ? 0 : places.back().offset + places.back().bytes();
}

void decodeAll(std::span<const std::span<const std::byte>> jpegs,
               const std::vector<Placement>& places, std::uint8_t* pixels) {
    std::atomic<std::size_t> next{0};
    std::vector<std::string> errors(jpegs.size());
    auto worker = [&] {
        for (std::size_t i = next++; i < jpegs.size(); i = next++) {
            const Result result =
                decodeXrgb(jpegs[i], pixels + places[i].offset, places[i].pitch());
            if (!result.ok()) errors[i] = failure(i, result.error);
        }
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < std::min<std::size_t>(cores, jpegs.size()); ++t)
        helpers.emplace_back(worker);
    worker();
    helpers.clear();  // joins
    for (const std::string& error : errors)
        if (!error.empty()) throw std::runtime_error(error);
}

}  // namespace platform::jpeg
