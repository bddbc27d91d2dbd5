// What the window layer answers for on an X desktop: painting again what another window uncovered,
// keys read through the keyboard map, the desktop's double-click settings, and a server that
// cannot share memory.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <map>

#include "PictureBoxLayout.h"
#include "RunningViewer.h"

namespace e2e {
namespace {

namespace lay = platform::layout;

class ViewerOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(viewer.waitForAnyFrame().has_value()); }

    XSession session;
    RunningViewer viewer{session};
};

// A plain green window over the whole of the viewer's.
Window coverWith(Display* display, Window viewerWindow) {
    const auto [x, y] = screenPosition(display, viewerWindow);
    return plainWindow(display, x, y, lay::clientWidth, lay::clientHeight, 0x00FF00);
}

TEST_F(ViewerOnTheDesktop, PaintsTheFrameAgainWhereAnotherWindowUncoversItWhileHalted) {
    const int rest = viewer.halt();
    Display* display = session.display();
    const Window cover = coverWith(display, viewer.window());
    const auto [x, y] = screenPosition(display, viewer.window());
    ASSERT_TRUE(waitUntil(
        [&, x = x, y = y] { return screenPixel(display, x + 150, y + 150) == 0x00FF00; }, patience))
        << "the cover never showed";
    XDestroyWindow(display, cover);
    XSync(display, False);
    EXPECT_TRUE(viewer.waitForFrame(rest)) << "the uncovered window did not show its frame again";
    EXPECT_EQ(viewer.waitUntilStill(), rest);
    // The border too.
    const auto client = viewer.capture();
    EXPECT_EQ(client[0], 0xA0A0A0u);
    EXPECT_EQ(client[static_cast<std::size_t>(400 * lay::clientWidth + 1017)], 0xFFFFFFu);
}

TEST_F(ViewerOnTheDesktop, ReadsKeysThroughTheKeyboardMap) {
    const int rest = viewer.halt();
    // On a US keyboard, Shift with the = key types "+", which runs the animation; "=" alone does
    // nothing.
    viewer.key("shift+equal");
    EXPECT_TRUE(waitUntil([&] { return viewer.shownFrame() != rest; }, patience))
        << "Shift+= did not run the animation";
    // Ctrl+[ types the same control code as Esc.
    viewer.key("ctrl+bracketleft");
    EXPECT_EQ(viewer.process().waitForExit(patience), 0) << viewer.output();
}

// Publishes integer settings as a desktop's settings daemon does, through XSETTINGS on screen 0.
void publishDesktopSettings(Display* display, const std::map<std::string, std::int32_t>& settings) {
    std::vector<unsigned char> bytes{LSBFirst, 0, 0, 0};
    auto number = [&](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    number(1, 4);  // serial
    number(static_cast<std::uint32_t>(settings.size()), 4);
    for (const auto& [name, value] : settings) {
        bytes.insert(bytes.end(), {0, 0});  // an integer
        number(static_cast<std::uint32_t>(name.size()), 2);
        bytes.insert(bytes.end(), name.begin(), name.end());
        bytes.resize((bytes.size() + 3) & ~std::size_t{3});
        number(0, 4);  // serial of its last change
        number(static_cast<std::uint32_t>(value), 4);
    }
    const Window owner =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom property = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    XChangeProperty(display, owner, property, property, 8, PropModeReplace, bytes.data(),
                    static_cast<int>(bytes.size()));
    XSetSelectionOwner(display, XInternAtom(display, "_XSETTINGS_S0", False), owner, CurrentTime);
    XSync(display, False);
}

TEST(ViewerWithDesktopSettings, TakesTheDesktopsDoubleClickDistance) {
    XSession session;
    // Two clicks 10 px apart: no double click by the usual 5 px, one by the desktop's 20 px. The
    // long time leaves the clicks' pace out of it.
    publishDesktopSettings(session.display(),
                           {{"Net/DoubleClickTime", 60000}, {"Net/DoubleClickDistance", 20}});
    RunningViewer viewer(session);
    ASSERT_TRUE(viewer.waitForAnyFrame().has_value());
    viewer.movePointer(400, 400);
    viewer.click();
    viewer.movePointer(410, 400);
    viewer.click();
    EXPECT_EQ(viewer.process().waitForExit(patience), 0) << viewer.output();
}

TEST(ViewerWithoutSharedMemory, ShowsTheFramesExactlyAndPlays) {
    XSession session({"-extension", "MIT-SHM"});  // as a display on another machine would be
    RunningViewer viewer(session);
    std::vector<std::uint32_t> client;
    std::optional<int> frame;
    ASSERT_TRUE(waitUntil(
        [&] {
            client = viewer.capture();
            return (frame = ReferenceFrames::get().identify(client)).has_value();
        },
        patience))
        << viewer.output();
    const auto& reference = ReferenceFrames::get().frame(*frame);
    int differing = 0;
    for (int y = 0; y < lay::innerVisibleHeight; ++y)
        for (int x = 0; x < lay::innerWidth; ++x)
            if (client[static_cast<std::size_t>((y + 2) * lay::clientWidth + x + 2)] !=
                (reference[static_cast<std::size_t>(y * lay::pictureWidth + x)] & 0xFFFFFFu))
                ++differing;
    EXPECT_EQ(differing, 0);
    const auto changes = viewer.watch([](const auto& seen) { return seen.size() >= 5; });
    EXPECT_GE(changes.size(), 5u) << "the frames did not advance";
}

}  // namespace
}  // namespace e2e
