/*
 * Tests placeOneAfterAnother, totalBytes and decodeAll: the frames go back to back in one block of
 * 1024 × 768 × 4 bytes each, each region must equal a plain decodeXrgb of its JPEG, and damaged
 * input must raise runtime_error.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "Form1Description.h"
#include "jpeg/FrameSet.h"

namespace platform::jpeg {
namespace {

TEST(FrameSet, EachHolderGetsItsOwnFrameDecodedExactlyInItsPlace) {
    const auto frames = viewer::embeddedFrames();
    const auto places = placeOneAfterAnother(frames);
    ASSERT_EQ(places.size(), frames.size());
    std::vector<std::uint8_t> block(totalBytes(places));
    ASSERT_EQ(block.size(), frames.size() * 1024 * 768 * 4);
    decodeAll(frames, places, block.data());

    // Each place against a plain decode of the same file on its own.
    std::vector<std::uint8_t> expected(1024 * 768 * 4);
    for (std::size_t i = 0; i < places.size(); ++i) {
        ASSERT_EQ(places[i].size.width, 1024);
        ASSERT_EQ(places[i].size.height, 768);
        // Frame i starts at i × 3,145,728 bytes.
        EXPECT_EQ(places[i].offset, i * expected.size());
        ASSERT_TRUE(decodeXrgb(frames[i], expected.data(), 1024 * 4).ok());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.begin() + places[i].offset))
            << "frame " << i;
    }
}

TEST(FrameSet, ADamagedFrameStopsWithTheHoldersName) {
    std::vector<std::span<const std::byte>> jpegs(viewer::embeddedFrames().begin(),
                                                  viewer::embeddedFrames().end());
    // The places are worked out before the frame is damaged, so the truncation is only met inside
    // decodeAll.
    const auto places = placeOneAfterAnother(jpegs);
    std::vector<std::uint8_t> block(totalBytes(places));
    jpegs[6] = jpegs[6].first(jpegs[6].size() / 3);
    try {
        decodeAll(jpegs, places, block.data());
        FAIL() << "a damaged frame must not give a picture";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Image7"), std::string::npos) << error.what();
    }
    jpegs[6] = jpegs[6].first(100);  // the header itself cut short
    // Placing reads each frame's size, so it fails on its own once the header is cut.
    EXPECT_THROW(placeOneAfterAnother(jpegs), std::runtime_error);
}

}  // namespace
}  // namespace platform::jpeg
