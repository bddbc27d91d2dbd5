// The real program in a real X server: its window, what it shows, and how it ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "PictureBoxLayout.h"
#include "RunningViewer.h"

namespace e2e {
namespace {

namespace lay = platform::layout;

class ViewerWindow : public ::testing::Test {
protected:
    // Waits for the viewer to end by itself, leaving no process of its group behind. Gives its
    // status.
    std::optional<int> expectEndsLeavingNothing() {
        const auto status = viewer.process().waitForExit(patience);
        if (!status) {
            ADD_FAILURE() << "the viewer must end; it said: " << viewer.output();
            return status;
        }
        EXPECT_TRUE(viewer.process().groupGone()) << "a process of the viewer's group outlived it";
        return status;
    }

    XSession session;
    RunningViewer viewer{session};
};

std::vector<unsigned long> longProperty(Display* display, Window window, const char* name) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    std::vector<unsigned long> values;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 32, False,
                           AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
        data && format == 32) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + items);
    }
    if (data) XFree(data);
    return values;
}

TEST_F(ViewerWindow, HasTheCaptionAFixedClientAreaAndNoWindowButtons) {
    Display* display = session.display();
    XTextProperty name;
    ASSERT_TRUE(XGetWMName(display, viewer.window(), &name));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name.value), name.nitems), expectedCaption);
    XFree(name.value);

    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, viewer.window(), &attributes));
    EXPECT_EQ(attributes.width, 1018);
    EXPECT_EQ(attributes.height, 736);

    // The window manager may not resize it: smallest and largest size are the same.
    XSizeHints hints;
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(display, viewer.window(), &hints, &supplied));
    ASSERT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize));
    EXPECT_EQ(hints.min_width, 1018);
    EXPECT_EQ(hints.max_width, 1018);
    EXPECT_EQ(hints.min_height, 736);
    EXPECT_EQ(hints.max_height, 736);

    // Motif hints: functions and decorations given; moving the only function; border and title
    // only.
    const auto motif = longProperty(display, viewer.window(), "_MOTIF_WM_HINTS");
    ASSERT_GE(motif.size(), 3u);
    EXPECT_EQ(motif[0], 0x3ul);
    EXPECT_EQ(motif[1], 0x4ul);
    EXPECT_EQ(motif[2], 0xAul);
    EXPECT_TRUE(longProperty(display, viewer.window(), "_NET_WM_ICON").empty())
        << "no icon in the caption bar";
}

TEST_F(ViewerWindow, TellsTheDesktopItsCaptionInUtf8ItsClassAndItsProcess) {
    Display* display = session.display();
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    ASSERT_EQ(
        XGetWindowProperty(display, viewer.window(), XInternAtom(display, "_NET_WM_NAME", False), 0,
                           1024, False, XInternAtom(display, "UTF8_STRING", False), &type, &format,
                           &items, &after, &data),
        Success);
    ASSERT_NE(data, nullptr) << "no _NET_WM_NAME";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), items), expectedCaption);
    XFree(data);

    // The class matches the installed desktop entry, h8viewer.desktop, and its icon.
    XClassHint classHint{};
    ASSERT_TRUE(XGetClassHint(display, viewer.window(), &classHint));
    EXPECT_STREQ(classHint.res_name, "h8viewer");
    EXPECT_STREQ(classHint.res_class, "h8viewer");
    XFree(classHint.res_name);
    XFree(classHint.res_class);

    EXPECT_EQ(longProperty(display, viewer.window(), "_NET_WM_PID"),
              std::vector<unsigned long>{static_cast<unsigned long>(viewer.process().pid())});
}

TEST_F(ViewerWindow, DrawsTheFrameFromPixelTwoTwoInsideASunkenBorder) {
    std::vector<std::uint32_t> client;
    std::optional<int> frame;
    ASSERT_TRUE(waitUntil(
        [&] {
            client = viewer.capture();
            frame = ReferenceFrames::get().identify(client);
            return frame.has_value();
        },
        patience));
    const auto& reference = ReferenceFrames::get().frame(*frame);
    auto at = [&](int x, int y) {
        return client[static_cast<std::size_t>(y * lay::clientWidth + x)];
    };
    auto framePixel = [&](int x, int y) {
        return reference[static_cast<std::size_t>(y * lay::pictureWidth + x)];
    };

    // Frame pixels land unchanged, shifted by the border, up to column 1013 and row 733.
    int differing = 0;
    for (int y = 0; y < lay::innerVisibleHeight; ++y)
        for (int x = 0; x < lay::innerWidth; ++x)
            if (at(x + 2, y + 2) != (framePixel(x, y) & 0xFFFFFFu)) ++differing;
    EXPECT_EQ(differing, 0);

    // The sunken edge: shadow outside, darker shadow inside, on the top and left; light on the
    // right.
    EXPECT_EQ(at(0, 0), 0xA0A0A0u);
    EXPECT_EQ(at(0, 400), 0xA0A0A0u);
    EXPECT_EQ(at(1, 1), 0x696969u);
    EXPECT_EQ(at(1, 400), 0x696969u);
    EXPECT_EQ(at(1017, 400), 0xFFFFFFu);
    EXPECT_EQ(at(1016, 400), 0xE3E3E3u);
}

TEST_F(ViewerWindow, PlaysEveryFrameForwardAndWrapsAround) {
    // Until every frame has been on screen and the cycle has wrapped from 23 to 0 twice.
    auto wraps = [](const std::vector<FrameChange>& changes) {
        return std::count_if(changes.begin(), changes.end(),
                             [](const FrameChange& c) { return c.to < c.from; });
    };
    auto shown = [](const std::vector<FrameChange>& changes) {
        std::set<int> frames;
        for (const FrameChange& c : changes) frames.insert(c.to);
        return frames.size();
    };
    // And enough changes seen close enough together to tell the direction, however slow the
    // captures.
    const auto changes = viewer.watch([&](const auto& seen) {
        return wraps(seen) >= 2 && shown(seen) == 24 && judgedSteps(seen, +1) >= 12;
    });
    EXPECT_GE(wraps(changes), 2);
    EXPECT_EQ(shown(changes), 24u);
    EXPECT_GE(judgedSteps(changes, +1), 12u)
        << "too few captures close enough together to tell the direction";
    for (const FrameChange& change : changes)
        EXPECT_TRUE(plausibleRunStep(change, +1))
            << "from frame " << change.from << " to " << change.to << " in " << change.gap.count()
            << " s";
}

TEST_F(ViewerWindow, ACloseRequestFromTheDesktopEndsItWithStatusZero) {
    ASSERT_TRUE(viewer.waitForAnyFrame().has_value());
    viewer.requestClose();
    EXPECT_EQ(expectEndsLeavingNothing(), 0) << viewer.output();
}

TEST_F(ViewerWindow, LosingTheDisplayEndsItWithAMessageAndAFailureStatus) {
    ASSERT_TRUE(viewer.waitForAnyFrame().has_value());
    session.killServer();  // returns once the server has gone
    const auto status = expectEndsLeavingNothing();
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    EXPECT_NE(viewer.output().find("lost the connection to the display"), std::string::npos)
        << viewer.output();
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

struct MissingDisplay {
    const char* name;
    std::vector<std::string> setting;  // env's arguments: how DISPLAY is set or unset
    std::string message;
};

void PrintTo(const MissingDisplay& display, std::ostream* out) { *out << display.name; }

class WithoutADisplay : public ::testing::TestWithParam<MissingDisplay> {};

TEST_P(WithoutADisplay, TheViewerSaysWhyAndEndsWithAFailureStatus) {
    std::vector<std::string> command{"env"};
    command.insert(command.end(), GetParam().setting.begin(), GetParam().setting.end());
    command.push_back(viewerProgram());
    const OutputFile output;
    // No Wayland compositor either, so that nothing but the X display decides.
    Process viewer(command, {"WAYLAND_DISPLAY=none-here"}, output.path());
    const auto status = viewer.waitForExit(patience);
    ASSERT_TRUE(status.has_value()) << "the viewer must not wait for a window nobody can see";
    EXPECT_EQ(*status, 1);
    EXPECT_NE(output.text().find(GetParam().message), std::string::npos) << output.text();
}

INSTANTIATE_TEST_SUITE_P(
    , WithoutADisplay,
    ::testing::Values(
        MissingDisplay{"Unset",
                       {"-u", "DISPLAY"},
                       "h8viewer: no display to open the window on: DISPLAY is not set"},
        MissingDisplay{"Empty",
                       {"DISPLAY="},
                       "h8viewer: no display to open the window on: DISPLAY is not set"},
        // A display that no server answers on.
        MissingDisplay{"NobodyAnswers",
                       {"DISPLAY=:4999"},
                       "h8viewer: no display to open the window on (cannot open \":4999\")"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace e2e
