// A minute of keys, clicks and pointer moves as fast as xdotool sends them: the viewer keeps up,
// and a command typed at the end takes effect at once.
#include <gtest/gtest.h>

#include <random>

#include "PictureBoxLayout.h"
#include "RunningViewer.h"

namespace e2e {
namespace {

namespace lay = platform::layout;

// Appends one random input event to an xdotool command line. Clicks land alternately left and right
// of the window's middle, far enough apart never to make a double click (which would end the
// viewer); Esc is never typed.
class Storm {
public:
    explicit Storm(Window window) : window_(std::to_string(window)) {}

    void addEvent(std::vector<std::string>& line) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random_);
        if (kind < 5) return move(line, column(0, lay::innerWidth), row());
        if (kind < 9) {
            static const char* const keys[] = {"minus",    "plus",  "comma",  "slash",
                                               "asterisk", "space", "period", "a",
                                               "equal",    "F1",    "Left",   "KP_Add"};
            line.insert(line.end(), {"key", "--delay", "0", keys[random_() % std::size(keys)]});
            return;
        }
        click(line);
    }
    // A click, left or right of the middle by turns.
    void click(std::vector<std::string>& line) {
        const bool left = clicks_ % 2 == 0;
        move(line,
             left ? column(0, lay::innerWidth / 3)
                  : column(2 * lay::innerWidth / 3, lay::innerWidth),
             row());
        line.insert(line.end(), {"click", "1"});
        ++clicks_;
    }
    int clicks() const { return clicks_; }

private:
    int column(int from, int to) {
        return lay::innerLeft + std::uniform_int_distribution<int>(from, to - 1)(random_);
    }
    int row() {
        return lay::innerTop +
               std::uniform_int_distribution<int>(0, lay::innerVisibleHeight - 1)(random_);
    }
    void move(std::vector<std::string>& line, int x, int y) {
        line.insert(line.end(),
                    {"mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
    }

    std::mt19937 random_{2026};
    std::string window_;
    int clicks_ = 0;
};

TEST(ViewerStorm, AfterAMinuteOfInputACommandTypedAtTheEndTakesEffectAtOnce) {
    XSession session;
    RunningViewer viewer(session);
    ASSERT_TRUE(viewer.waitForAnyFrame().has_value());

    Storm storm(viewer.window());
    const auto end = std::chrono::steady_clock::now() + 60s;
    int batches = 0;
    while (std::chrono::steady_clock::now() < end) {
        std::vector<std::string> line;
        for (int i = 0; i < 200; ++i) storm.addEvent(line);
        viewer.xdotool(line);
        ++batches;
        ASSERT_TRUE(viewer.process().running())
            << "ended during the storm; it said: " << viewer.output();
    }
    // Back to mouse mode 0, where pointer moves post no commands, and halt, in the storm's last
    // breath.
    std::vector<std::string> last;
    if (storm.clicks() % 2 != 0) storm.click(last);
    last.insert(last.end(), {"key", "asterisk"});
    viewer.xdotool(last);

    const auto rest = viewer.waitUntilStill();
    ASSERT_TRUE(rest.has_value()) << "the animation did not halt after " << batches
                                  << " batches of input";
    // A command typed now takes effect on the next pass: with a pass of at most a few milliseconds,
    // the step must be on screen long before a viewer still working through a minute's backlog
    // could show it, even on a loaded machine.
    const auto typed = std::chrono::steady_clock::now();
    viewer.key("period");
    EXPECT_TRUE(viewer.waitForFrame((*rest + 1) % 24, 10s)) << "the step did not come within 10 s";
    const auto took = std::chrono::steady_clock::now() - typed;
    EXPECT_EQ(viewer.waitUntilStill(), (*rest + 1) % 24);
    EXPECT_TRUE(viewer.process().running());
    RecordProperty("batches", batches);
    RecordProperty("step_ms",
                   static_cast<int>(std::chrono::duration<double, std::milli>(took).count()));
}

}  // namespace
}  // namespace e2e
