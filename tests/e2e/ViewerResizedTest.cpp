// The window's size is fixed, but a window manager may change it on the user's command, and without
// one any client may. The picture box then stays as it is, and what lies beyond it shows the
// window's background.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <sstream>

#include "PictureBoxLayout.h"
#include "RunningViewer.h"

namespace e2e {
namespace {

namespace lay = platform::layout;

constexpr std::uint32_t background = 0xF0F0F0;  // the picture box's, before the first frame
constexpr unsigned long coverColour = 0xFF00FF;

// The window's top-left pixels, as many as it has.
struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

std::optional<Shot> shoot(Display* display, Window window, int width, int height) {
    auto pixels = captureWindow(display, window, width, height);
    if (!pixels) return std::nullopt;
    return Shot{width, height, std::move(*pixels)};
}

// How the shot differs from the picture box at its fixed size showing `frame`: its edge as in
// `natural`, a shot of the window at that size, and the frame's pixels exactly inside it (without a
// frame, the box is not looked at). Also counts the pixels beyond the fixed client area that are
// not the background, and those of them that show the cover.
struct Differences {
    int pictureBox = 0, margin = 0, cover = 0;
    bool none() const { return pictureBox == 0 && margin == 0; }
    std::string describe() const {
        std::ostringstream text;
        text << pictureBox << " pixels of the picture box wrong, " << margin
             << " beyond it not the background, " << cover << " of those the cover's colour";
        return text.str();
    }
};

Differences compare(const Shot& shot, const Shot& natural, std::optional<int> frame) {
    Differences found;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t pixel = shot.at(x, y);
            if (x >= lay::clientWidth || y >= lay::clientHeight) {
                found.margin += pixel != background;
                found.cover += pixel == coverColour;
                continue;
            }
            if (!frame) continue;
            const auto& reference = ReferenceFrames::get().frame(*frame);
            const bool inner =
                x >= lay::innerLeft && x < lay::innerLeft + lay::innerWidth && y >= lay::innerTop;
            const std::uint32_t expected =
                inner ? reference[static_cast<std::size_t>((y - lay::innerTop) * lay::pictureWidth +
                                                           x - lay::innerLeft)] &
                            0xFFFFFF
                      : natural.at(x, y);
            found.pictureBox += pixel != expected;
        }
    return found;
}

class ViewerResized : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(viewer.waitForAnyFrame().has_value()) << viewer.output(); }

    void resize(int width, int height) {
        XResizeWindow(display(), viewer.window(), static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
        XSync(display(), False);
        ASSERT_TRUE(waitUntil(
            [&] {
                XWindowAttributes attributes;
                return XGetWindowAttributes(display(), viewer.window(), &attributes) &&
                       attributes.width == width && attributes.height == height;
            },
            patience))
            << "the window did not take the size " << width << " x " << height;
    }

    // Waits until the window's top-left `width` x `height` shows the picture box as at its fixed
    // size, with `frame` in it, and nothing but the background beyond it.
    void expectShowing(int frame, int width, int height) {
        Differences last;
        const bool shown = waitUntil(
            [&] {
                const auto shot = shoot(display(), viewer.window(), width, height);
                if (!shot) return false;
                last = compare(*shot, natural, frame);
                return last.none();
            },
            patience);
        EXPECT_TRUE(shown) << "at " << width << " x " << height << " with frame " << frame << ": "
                           << last.describe();
    }

    Display* display() const { return session.display(); }

    XSession session{{}, WindowManager::none};
    RunningViewer viewer{session};
    Shot natural;  // the window at its fixed size
};

TEST_F(ViewerResized, LargerShowsTheBackgroundBeyondTheBoxAndKeepsPlayingSmallerShowsWhatFits) {
    const int first = viewer.halt();
    natural = shoot(display(), viewer.window(), lay::clientWidth, lay::clientHeight).value();
    ASSERT_TRUE(compare(natural, natural, first).none()) << "the frame is not shown exactly";

    // Playing again, it grows under two windows of another colour, which then go away.
    viewer.key("plus");
    ASSERT_TRUE(waitUntil([&] { return viewer.shownFrame() != first; }, patience));
    constexpr int grownWidth = 1200, grownHeight = 1000;
    const auto [x, y] = screenPosition(display(), viewer.window());
    const Window covers[] = {plainWindow(display(), x + lay::clientWidth, y,
                                         grownWidth - lay::clientWidth, grownHeight, coverColour),
                             plainWindow(display(), x, y + lay::clientHeight, lay::clientWidth,
                                         grownHeight - lay::clientHeight, coverColour)};
    ASSERT_TRUE(waitUntil(
        [&, x = x, y = y] {
            return screenPixel(display(), x + 1100, y + 300) == coverColour &&
                   screenPixel(display(), x + 300, y + 900) == coverColour;
        },
        patience))
        << "the covers never showed";
    resize(grownWidth, grownHeight);
    for (const Window cover : covers) XDestroyWindow(display(), cover);
    XSync(display(), False);

    // Beyond the box, only the background: nothing of what stood there.
    Differences last;
    const bool cleared = waitUntil(
        [&] {
            const auto shot = shoot(display(), viewer.window(), grownWidth, grownHeight);
            if (!shot) return false;
            last = compare(*shot, natural, std::nullopt);
            return last.margin == 0;
        },
        patience);
    EXPECT_TRUE(cleared) << last.describe();
    const auto changes = viewer.watch([](const auto& seen) { return seen.size() >= 3; });
    EXPECT_GE(changes.size(), 3u) << "it stopped playing";
    for (const auto& change : changes) EXPECT_TRUE(plausibleRunStep(change, +1));
    const int rest = viewer.halt();
    expectShowing(rest, grownWidth, grownHeight);

    // Smaller than its fixed size it shows what fits, and still takes keys.
    resize(600, 400);
    viewer.key("period");
    expectShowing((rest + 1) % 24, 600, 400);

    // Back at its own size it looks as it did before.
    resize(lay::clientWidth, lay::clientHeight);
    expectShowing((rest + 1) % 24, lay::clientWidth, lay::clientHeight);
    viewer.key("Escape");
    EXPECT_EQ(viewer.process().waitForExit(patience), 0) << viewer.output();
}

}  // namespace
}  // namespace e2e
