/*
 * Tests decodeImageHolders on the embedded frames. Each picture is blitted, as the window does,
 * onto a 1024×768 RGB888 surface and compared byte for byte with a plain decodeXrgb of the same
 * JPEG. A truncated frame must raise runtime_error naming its holder. The fixture starts SDL
 * before each test and shuts it down after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Form1Description.h"
#include "jpeg/JpegDecoder.h"
#include "sdl/FramePictures.h"

namespace platform::sdl {
namespace {

class FramePictures : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError(); }
    void TearDown() override { SDL_Quit(); }
};

TEST_F(FramePictures, EachHolderGetsItsOwnFrameDecodedExactly) {
    const auto frames = viewer::embeddedFrames();
    const auto pictures = decodeImageHolders(frames);
    ASSERT_EQ(pictures.size(), frames.size());

    // Copy each picture as the window does and compare with a plain decode of the same file.
    std::vector<std::uint8_t> expected(1024 * 768 * 4);
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 1024, 768, 32, SDL_PIXELFORMAT_RGB888));
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_EQ(pictures[i]->width(), 1024);
        ASSERT_EQ(pictures[i]->height(), 768);
        ASSERT_TRUE(jpeg::decodeXrgb(frames[i], expected.data(), 1024 * 4).ok());
        // The surface is filled first, so any pixel the blit misses keeps the fill colour and
        // shows up as a difference.
        ASSERT_EQ(SDL_FillRect(surface.get(), nullptr, 0x00FF00FF), 0) << SDL_GetError();
        ASSERT_EQ(SDL_BlitSurface(pictures[i]->surface(), nullptr, surface.get(), nullptr), 0)
            << SDL_GetError();
        int differing = 0;
        for (int y = 0; y < 768; ++y) {
            const auto* row =
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            for (int x = 0; x < 1024 * 4; ++x)
                if (x % 4 != 3 && row[x] != expected[static_cast<std::size_t>(y * 1024 * 4 + x)])
                    ++differing;
        }
        EXPECT_EQ(differing, 0) << "frame " << i;
    }
}

TEST_F(FramePictures, ADamagedFrameStopsWithTheHoldersName) {
    std::vector<std::span<const std::byte>> jpegs(viewer::embeddedFrames().begin(),
                                                  viewer::embeddedFrames().end());
    // Index 6 is the seventh frame, so the error must name Image7; keeping a third of its bytes
    // cuts off the image data.
    jpegs[6] = jpegs[6].first(jpegs[6].size() / 3);
    try {
        decodeImageHolders(jpegs);
        FAIL() << "a damaged frame must not give a picture";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Image7"), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace platform::sdl
