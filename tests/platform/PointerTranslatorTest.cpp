/*
 * Drives PointerTranslator with scripted presses, releases, moves and capture losses in client
 * pixels, and records what it forwards to the picture-box handlers. Each Case gives a
 * DoubleClickRule, batches of Steps fed in order, the events expected and whether capture is still
 * held afterwards. run builds a fresh form and translator for every case, so no click state
 * carries from one case to the next. The tables decide when a press and a release make a click or
 * a double click, and when moves reach the form.
 */
#include "PointerTranslator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

using std::chrono::milliseconds;
using B = MouseButton;

// What reached the picture box's handlers, in order.
struct Event {
    std::string what;  // "Click", "DblClick" or "MouseMove"
    float x = 0, y = 0;
    std::int16_t button = 0, shift = 0;
};
// Only moves print their coordinates and flags, so a failing list of clicks stays short.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    out << e.what;
    if (e.what == "MouseMove")
        out << "(" << e.x << ", " << e.y << ", " << e.button << ", " << e.shift << ")";
    return out;
}

// Records clicks, double clicks and moves in the order they arrive. The activate and key-press
// handlers fail the test, because pointer input must never reach them.
class RecordingForm final : public FormEvents {
public:
    std::vector<Event> events;

    void Form_Activate() override { ADD_FAILURE() << "the pointer never activates the window"; }
    void Picture1_Click() override { events.push_back({"Click"}); }
    void Picture1_DblClick() override { events.push_back({"DblClick"}); }
    void Picture1_KeyPress(std::int16_t&) override { ADD_FAILURE() << "the pointer types no key"; }
    void Picture1_MouseMove(std::int16_t button, std::int16_t shift, float x, float y) override {
        events.push_back({"MouseMove", x, y, button, shift});
    }
};

// Expected list for cases in which nothing may reach the form.
const std::vector<Event> nothing;
const Event click{"Click"};
const Event dblClick{"DblClick"};
// Button and shift default to 0, which matches a move made with nothing held.
Event moved(float x, float y, std::int16_t button = 0, std::int16_t shift = 0) {
    return {"MouseMove", x, y, button, shift};
}

// One thing the window system feeds in, in client pixels.
struct Step {
    // loseCapture stands for the window system taking the pointer capture away between other
    // steps.
    enum class Kind { press, release, move, loseCapture } kind;
    MouseButton button = B::left;
    int x = 0, y = 0;
    int ms = 0;                           // press time
    bool systemDoubleClick = false;       // press: the window system's own double-click flag
    std::int16_t buttons = 0, shift = 0;  // move: passed through to the handler
};
Step press(MouseButton b, int x, int y, int ms, bool systemDoubleClick = false) {
    return {Step::Kind::press, b, x, y, ms, systemDoubleClick};
}
Step release(MouseButton b, int x, int y) { return {Step::Kind::release, b, x, y}; }
Step moveTo(int x, int y, std::int16_t buttons = 0, std::int16_t shift = 0) {
    // A move ignores the button field, but the aggregate is positional, so left and the zero time
    // and flag fill it up to buttons and shift.
    return {Step::Kind::move, B::left, x, y, 0, false, buttons, shift};
}
const Step loseCapture{Step::Kind::loseCapture};

// A click at (x, y) pressed at `ms`.
std::vector<Step> clickAt(MouseButton b, int x, int y, int ms) {
    // Both ends fall on the same pixel, so only the press time and the button decide whether this
    // click pairs with an earlier one.
    return {press(b, x, y, ms), release(b, x, y)};
}

struct Case {
    const char* name;
    DoubleClickRule rule;
    // Batches let two-step helpers such as clickAt sit beside hand-written step lists in the
    // tables; run flattens them in order.
    std::vector<std::vector<Step>> steps;  // fed in order
    std::vector<Event> expected;
    bool capturingAfter = false;
};

// Dispatches each step to the matching translator call. It then checks the capture state and
// compares every recorded event field by field, using float tolerance for the coordinates.
void run(const Case& c) {
    SCOPED_TRACE(c.name);
    RecordingForm form;
    PointerTranslator pointer(form, c.rule);
    for (const auto& batch : c.steps) {
        for (const Step& s : batch) {
            switch (s.kind) {
                case Step::Kind::press:
                    pointer.press(s.button, s.x, s.y, milliseconds(s.ms), s.systemDoubleClick);
                    break;
                case Step::Kind::release:
                    pointer.release(s.button, s.x, s.y);
                    break;
                case Step::Kind::move:
                    pointer.move(s.x, s.y, s.buttons, s.shift);
                    break;
                case Step::Kind::loseCapture:
                    pointer.captureLost();
                    break;
            }
        }
    }
    EXPECT_EQ(pointer.capturing(), c.capturingAfter);
    // ASSERT rather than EXPECT stops the loop below from indexing past the recorded events. The
    // message prints everything that did arrive.
    ASSERT_EQ(form.events.size(), c.expected.size()) << ::testing::PrintToString(form.events);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        const Event& seen = form.events[i];
        const Event& want = c.expected[i];
        EXPECT_EQ(seen.what, want.what) << "event " << i;
        EXPECT_FLOAT_EQ(seen.x, want.x) << "event " << i;
        EXPECT_FLOAT_EQ(seen.y, want.y) << "event " << i;
        EXPECT_EQ(seen.button, want.button) << "event " << i;
        EXPECT_EQ(seen.shift, want.shift) << "event " << i;
    }
}

const DoubleClickRule timed = DoubleClickRule::within();  // 400 ms, 5 px
// Under this rule only the press's systemDoubleClick flag makes a double click. Time and distance
// are ignored, as the "system:" cases show.
const DoubleClickRule bySystem = DoubleClickRule::decidedBySystem();

TEST(PointerTranslator, ClicksAndDoubleClicks) {
    // Clicks pair only when they use the same button within the rule's time and distance. A 6 px
    // or 500 ms gap leaves two clicks, while 3 px and 200 ms make a double click. A click counts
    // only if both press and release lie over the visible inner area, and a failed one on the
    // border still breaks the pairing. After a double click the next press starts afresh, and a
    // press stamped earlier than the last never pairs.
    const Case cases[] = {
        {"two clicks far apart",
         timed,
         {clickAt(B::left, 500, 300, 0), clickAt(B::left, 500, 306, 100)},
         {click, click}},
        {"two clicks slow",
         timed,
         {clickAt(B::left, 500, 300, 0), clickAt(B::left, 500, 300, 500)},
         {click, click}},
        {"two clicks fast and near",
         timed,
         {clickAt(B::left, 500, 300, 0), clickAt(B::left, 503, 297, 200)},
         {click, dblClick}},
        {"a third quick press after a double click",
         timed,
         {clickAt(B::left, 500, 300, 0), clickAt(B::left, 500, 300, 100),
          clickAt(B::left, 500, 300, 200)},
         {click, dblClick, click}},
        {"a fourth quick press pairs with the third",
         timed,
         {clickAt(B::left, 500, 300, 0), clickAt(B::left, 500, 300, 100),
          clickAt(B::left, 500, 300, 200), clickAt(B::left, 500, 300, 300)},
         {click, dblClick, click, dblClick}},
        {"pressed inside, released below the window",
         timed,
         {{press(B::left, 500, 300, 0), release(B::left, 500, 740)}},
         nothing},
        {"pressed inside, released on the border",
         timed,
         {{press(B::left, 500, 300, 0), release(B::left, 1, 300)}},
         nothing},
        {"pressed on the border, released inside",
         timed,
         {{press(B::left, 1, 300, 0), release(B::left, 500, 300)}},
         nothing},
        {"pressed below the visible rows, released inside",
         timed,
         {{press(B::left, 500, 736, 0), release(B::left, 500, 300)}},
         nothing},
        {"right click", timed, {clickAt(B::right, 500, 300, 0)}, {click}},
        {"middle click", timed, {clickAt(B::middle, 500, 300, 0)}, {click}},
        {"right double click",
         timed,
         {clickAt(B::right, 500, 300, 0), clickAt(B::right, 500, 300, 100)},
         {click, dblClick}},
        {"left then right, fast and near",
         timed,
         {clickAt(B::left, 500, 300, 0), clickAt(B::right, 500, 300, 100)},
         {click, click}},
        {"a press on the border between two quick clicks",
         timed,
         {clickAt(B::left, 3, 300, 0), clickAt(B::left, 1, 300, 50), clickAt(B::left, 3, 300, 100)},
         {click, click}},
        {"a clock that wrapped between two presses",
         timed,
         {clickAt(B::left, 500, 300, 4'000'000), clickAt(B::left, 500, 300, 100)},
         {click, click}},
        {"the other button's release makes no click",
         timed,
         {{press(B::left, 500, 300, 0), press(B::right, 500, 300, 50), release(B::left, 500, 300),
           release(B::right, 500, 300)}},
         {click}},
        {"system: the flag makes a double click however slow and far",
         bySystem,
         {clickAt(B::left, 500, 300, 0),
          {press(B::left, 900, 700, 5000, true), release(B::left, 900, 700)}},
         {click, dblClick}},
        {"system: no flag, no double click however fast and near",
         bySystem,
         {clickAt(B::left, 500, 300, 0), clickAt(B::left, 500, 300, 10)},
         {click, click}},
        {"system: a flagged press on the border is nothing",
         bySystem,
         {clickAt(B::left, 500, 300, 0),
          {press(B::left, 1, 300, 10, true), release(B::left, 500, 300)}},
         {click}},
        {"system: a double click drops the click another button had pending",
         bySystem,
         {{press(B::right, 500, 300, 0), press(B::left, 500, 300, 10, true),
           release(B::right, 500, 300)}},
         {dblClick},
         true},
        {"timed: the flag alone makes no double click",
         timed,
         {clickAt(B::left, 500, 300, 0),
          {press(B::left, 900, 700, 5000, true), release(B::left, 900, 700)}},
         {click, click}},
        {"a lost capture drops the pending click",
         timed,
         {{press(B::left, 500, 300, 0), loseCapture, release(B::left, 500, 300)}},
         nothing},
    };
    // Each case gets its own form and translator, and its own trace name for failures.
    for (const Case& c : cases) run(c);
}

// A press over the inner area captures the pointer. While captured, moves are reported anywhere
// with the scale running past its ends, until the last button pressed inside is released or
// capture is lost. Without capture, only moves over the visible inner area are reported.
TEST(PointerTranslator, MovesAndCapture) {
    // Client pixel (500, 300) lies well inside the inner area; (0, 0) on the border, left of and
    // above it.
    const float centreX = 7.30930519f, centreY = 11.640625f;
    // Pixel (0, 0) is two pixels before the inner area's origin on each axis, so cornerY is -2 ×
    // 0.0390625. The centre values come from inner offsets 498 and 298 in the same way.
    const float cornerX = -0.0293546394f, cornerY = -0.078125f;
    const Case cases[] = {
        {"the inner area's top-left", timed, {{moveTo(2, 2)}}, {moved(0, 0)}},
        {"the last visible row and column",
         timed,
         {{moveTo(1015, 735)}},
         {moved(14.868125f, 28.6328125f)}},
        {"buttons and shift pass through",
         timed,
         {{moveTo(500, 300, 5, 3)}},
         {moved(centreX, centreY, 5, 3)}},
        {"not held: moves off the inner area are not reported",
         timed,
         {{moveTo(1, 100), moveTo(100, 1), moveTo(1016, 100), moveTo(100, 736), moveTo(-50, 900)}},
         nothing},
        {"held: moves anywhere are reported, the scale going on past its ends",
         timed,
         {{press(B::left, 500, 300, 0), moveTo(0, 0, 1), moveTo(1100, 800, 1)}},
         {moved(cornerX, cornerY, 1), moved(16.115696f, 31.171875f, 1)},
         true},
        {"released: moves off the inner area stop",
         timed,
         {{press(B::left, 500, 300, 0), release(B::left, 0, 0), moveTo(0, 0)}},
         nothing},
        {"held until the last button pressed inside is released",
         timed,
         {{press(B::left, 500, 300, 0), press(B::right, 500, 300, 10), release(B::left, 0, 0),
           moveTo(0, 0, 2), release(B::right, 0, 0), moveTo(0, 0)}},
         {moved(cornerX, cornerY, 2)}},
        {"a press outside captures nothing",
         timed,
         {{press(B::left, 1, 300, 0), moveTo(0, 0, 1)}},
         nothing},
        {"a double click's press captures too",
         timed,
         {clickAt(B::left, 500, 300, 0), {press(B::left, 500, 300, 100), moveTo(0, 0, 1)}},
         {click, dblClick, moved(cornerX, cornerY, 1)},
         true},
        {"a lost capture ends the capture",
         timed,
         {{press(B::left, 500, 300, 0), loseCapture, moveTo(0, 0, 1), moveTo(500, 300)}},
         {moved(centreX, centreY)}},
    };
    for (const Case& c : cases) run(c);
}

}  // namespace
}  // namespace platform
