/*
 * Checks the JPEG decoder against the 24 embedded frames. readSize must report 1024 by 768 for
 * each frame, and decodeXrgb must fill a buffer of 4 bytes a pixel with a row stride of 1024 * 4.
 * Damaged input must come back as a failed Result with an explanatory error text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Form1Description.h"
#include "jpeg/JpegDecoder.h"

namespace platform::jpeg {
namespace {

TEST(JpegDecoder, DecodesEveryEmbeddedFrameAt1024By768) {
    const auto frames = viewer::embeddedFrames();
    ASSERT_EQ(frames.size(), 24u);
    std::vector<std::uint8_t> pixels(1024 * 768 * 4);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Result size = readSize(frames[i]);
        ASSERT_TRUE(size.ok()) << size.error;
        EXPECT_EQ(size.size.width, 1024);
        EXPECT_EQ(size.size.height, 768);
        const Result decoded = decodeXrgb(frames[i], pixels.data(), 1024 * 4);
        EXPECT_TRUE(decoded.ok()) << "frame " << i << ": " << decoded.error;
    }
}

TEST(JpegDecoder, DamagedDataIsAFailureWithTheLibrarysReason) {
    const auto frame = viewer::embeddedFrames()[0];
    std::vector<std::uint8_t> pixels(1024 * 768 * 4);

    // Keeping only the first half of a frame leaves the stream without its end, so decoding runs
    // out of data before the image is complete.
    const Result truncated = decodeXrgb(frame.first(frame.size() / 2), pixels.data(), 1024 * 4);
    EXPECT_FALSE(truncated.ok());

    const std::vector<std::byte> garbage(100, std::byte{0x42});
    // A hundred identical bytes are no JPEG stream at all, so readSize must fail before any pixel
    // work, and its error text must name JPEG.
    const Result notJpeg = readSize(garbage);
    EXPECT_FALSE(notJpeg.ok());
    EXPECT_NE(notJpeg.error.find("JPEG"), std::string::npos) << notJpeg.error;
}

}  // namespace
}  // namespace platform::jpeg
