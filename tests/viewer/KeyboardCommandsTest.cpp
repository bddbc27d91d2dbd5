/*
 * Checks how the key handler turns character codes into commands on the run word n. The table
 * starts every case from n = 1, so a key that matches nothing shows as an unchanged 1. Fixture
 * tests then run passes on the scripted platform for Esc, for a command left pending, and for
 * mouse mode 1.
 */
#include <string>

#include "ViewerFixture.h"

namespace viewer::testing {
namespace {

using KeyboardCommands = ViewerFixture;

struct KeyCase {
    const char* name;
    int code;
    std::int16_t posted;  // what n holds afterwards, starting from the run word 1
    friend std::ostream& operator<<(std::ostream& out, const KeyCase& c) { return out << c.name; }
};

class KeyTable : public ViewerFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, PostsItsCommandOrLeavesNAlone) {
    form.n = 1;
    std::int16_t code = static_cast<std::int16_t>(GetParam().code);
    form.Picture1_KeyPress(code);
    EXPECT_EQ(form.n, GetParam().posted);
    EXPECT_EQ(code, static_cast<std::int16_t>(GetParam().code))
        << "the handler must not change the code";
    EXPECT_EQ(runState(), (RunState{GetParam().posted, 0, 0})) << "keys write n and nothing else";
    EXPECT_EQ(form.k, 0.0f);
}

// The posted values match the model's commands: -1 runs backward, 3 runs forward, -2 steps back
// and 2 steps forward. As a 16-bit value, -211 is 0xFF2D, whose low byte is 45 like '-', yet it
// leaves n at 1.
INSTANTIATE_TEST_SUITE_P(
    Codes, KeyTable,
    ::testing::Values(KeyCase{"Minus", 45, -1}, KeyCase{"Plus", 43, 3}, KeyCase{"Comma", 44, 3},
                      KeyCase{"Slash", 47, -2}, KeyCase{"Asterisk", 42, 2}, KeyCase{"Space", 32, 2},
                      KeyCase{"Period", 46, 2},
                      // Keys that match nothing.
                      KeyCase{"LetterA", 'A', 1}, KeyCase{"LetterLowerN", 'n', 1},
                      KeyCase{"Digit0", '0', 1}, KeyCase{"Equals", '=', 1},
                      KeyCase{"Backspace", 8, 1}, KeyCase{"Enter", 13, 1},
                      KeyCase{"Underscore", '_', 1},
                      // Codes that share the low byte of a command character are other characters.
                      KeyCase{"MinusPlus256", 45 + 256, 1}, KeyCase{"NegativeCode", -211, 1}),
    CaseName());

TEST_F(KeyboardCommands, EscClearsTheWindowThenEndsTheProcess) {
    std::int16_t esc = 27;
    form.n = 3;
    EXPECT_THROW(form.Picture1_KeyPress(esc), ProcessEnded);
    EXPECT_EQ(platform.log(), (std::vector<std::string>{"clear", "end"}));
}

TEST_F(KeyboardCommands, EscWhenClearingFailsIsARunTimeErrorNotAQuietEnd) {
    std::int16_t esc = 27;
    platform.failNextClear();
    EXPECT_THROW(form.Picture1_KeyPress(esc), RuntimeError);
    EXPECT_EQ(platform.log(), (std::vector<std::string>{"clear", "error"}));
}

// '-' is posted before Esc in the same pump, but the process ends inside that pump, so no later
// pass applies it.
TEST_F(KeyboardCommands, EscWhilePlayingEndsBeforeACommandOfTheSamePumpIsApplied) {
    startQuietly();
    platform.queuePump({Event::key('-'), Event::key(27)});
    EXPECT_THROW(form.framePass(), ProcessEnded);
    EXPECT_EQ(platform.shownHolders().size(), 2u);  // frame 0 and the one pass's frame
}

// '.' posts a forward step and 'x' does not clear it, so the next pass moves l from 9 to 10.
TEST_F(KeyboardCommands, AKeyThatMatchesNothingLeavesAPendingCommand) {
    startQuietly();
    form.l = 9;
    setRunState({0, 0, 0});
    passWith({Event::key('.'), Event::key('x')});
    form.framePass();
    EXPECT_EQ(form.l, 10);
}

// The pump enters mode 1 and '-' still posts -1. The next pass applies it, which leaves m set for
// a backward run.
TEST_F(KeyboardCommands, SameCommandsInMouseModeOne) {
    startQuietly();
    passWith({Event::click(), Event::key('-')});
    form.framePass();
    EXPECT_EQ(runState(), (RunState{1, 1, 0}));
}

}  // namespace
}  // namespace viewer::testing
