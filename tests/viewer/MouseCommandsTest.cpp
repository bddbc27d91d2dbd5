/*
 * Checks the mouse handlers. In mode 0 a move sets the speed count k to x times 10 times y, and a
 * non-finite or overflowing product is an "Overflow" error that keeps the old k. A click flips nm:
 * entering mode 1 saves n, m and mm into n1, m1 and mm1, and leaving puts them back. In mode 1 a
 * move fixes k at 20000 and posts a step forward (2) or back (-2) by comparing y with yyy, the
 * last mode-1 Y. Parameter tables call one handler at a time, and fixture tests run passes to see
 * which posted command a pass applies.
 */
#include <cmath>
#include <limits>
#include <string>

#include "PictureBoxLayout.h"
#include "ViewerFixture.h"

namespace viewer::testing {
namespace {

namespace lay = platform::layout;
using MouseCommands = ViewerFixture;

// --- Mode 0: speed by position ---

struct SpeedCase {
    const char* name;
    float x, y;
    double k;
    // Zero demands an exact match; only the pixel-scaled case allows some rounding slack.
    double tolerance;
    friend std::ostream& operator<<(std::ostream& out, const SpeedCase& c) { return out << c.name; }
};

class SpeedByPosition : public ViewerFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedByPosition, SetsKToXTimesTenTimesY) {
    const SpeedCase& c = GetParam();
    form.Picture1_MouseMove(1, 0, c.x, c.y);
    EXPECT_NEAR(form.k, c.k, c.tolerance);
    EXPECT_EQ(runState(), (RunState{0, 0, 0})) << "mode 0 never touches the run state";
    EXPECT_EQ(form.yyy, 0.0f);
}

// The negative cases show the product is not clamped to the area: -0.5 * 10 * 2 gives -10.
// ScaleCorner's exact tolerance holds only if the product is formed in double and rounded to float
// once, as Model::move does.
INSTANTIATE_TEST_SUITE_P(
    Positions, SpeedByPosition,
    ::testing::Values(SpeedCase{"TopLeftPixel", lay::scaleX(0), lay::scaleY(0), 0.0, 0.0},
                      SpeedCase{"TopEdge", lay::scaleX(700), lay::scaleY(0), 0.0, 0.0},
                      SpeedCase{"LeftEdge", lay::scaleX(0), lay::scaleY(500), 0.0, 0.0},
                      SpeedCase{"LastVisiblePixel", lay::scaleX(1013), lay::scaleY(733), 4257.2,
                                0.05},
                      // Both products exact in double, then rounded once to single precision.
                      SpeedCase{"ScaleCorner", 14.882802f, 29.84375f,
                                static_cast<double>(4441.58642578125f), 0.0},
                      SpeedCase{"Fractional", 0.25f, 1.0f, 2.5, 0.0},
                      SpeedCase{"LeftOfTheArea", -0.5f, 2.0f, -10.0, 0.0},
                      SpeedCase{"AboveAndLeft", -0.5f, -2.0f, 10.0, 0.0},
                      SpeedCase{"BelowTheArea", 14.0f, 35.0f, 4900.0, 0.0}),
    CaseName());

struct BadProductCase {
    const char* name;
    float x, y;
    friend std::ostream& operator<<(std::ostream& out, const BadProductCase& c) {
        return out << c.name;
    }
};

class BadProduct : public ViewerFixture, public ::testing::WithParamInterface<BadProductCase> {};

TEST_P(BadProduct, IsAnOverflowErrorAndKeepsK) {
    // Set beforehand so that a rejected move can be seen to leave k untouched.
    form.k = 123;
    try {
        form.Picture1_MouseMove(0, 0, GetParam().x, GetParam().y);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "Overflow");
    }
    EXPECT_EQ(form.k, 123.0f);
}

constexpr float huge = std::numeric_limits<float>::max();
constexpr float infinity = std::numeric_limits<float>::infinity();

// huge * 10 * 2 is finite in double but beyond the float range, so the overflow appears on
// narrowing. Infinity times 0 and a NaN input give NaN, which is rejected too.
INSTANTIATE_TEST_SUITE_P(Products, BadProduct,
                         ::testing::Values(BadProductCase{"Overflowing", huge, 2.0f},
                                           BadProductCase{"InfinityTimesZero", infinity, 0.0f},
                                           BadProductCase{"InfiniteX", infinity, 2.0f},
                                           BadProductCase{"NegativeInfiniteY", 2.0f, -infinity},
                                           BadProductCase{"NaNX", std::nanf(""), 1.0f}),
                         CaseName());

TEST_F(MouseCommands, TheSpeedSetByAMoveIsTheNextPassesCount) {
    startQuietly();
    passWith({Event::move(lay::scaleX(1013), lay::scaleY(733))});
    form.framePass();
    EXPECT_EQ(wait.counts.back(), 4258u);
}

// --- Click: the mouse mode and the saved run state ---

TEST_F(MouseCommands, ClicksAlternateTheModeSavingOnEntryAndPuttingBackOnLeaving) {
    setRunState({1, 0, 1});
    form.Picture1_Click();
    EXPECT_EQ(form.nm, 1);
    EXPECT_EQ((RunState{form.n1, form.m1, form.mm1}), (RunState{1, 0, 1}));

    setRunState({0, 0, 0});
    form.n1 = 1;  // the copies are what the leaving click puts back
    form.Picture1_Click();
    EXPECT_EQ(form.nm, 0);
    EXPECT_EQ(runState(), (RunState{1, 0, 1}));

    // The third click enters mode 1 again, so the -1 posted but not yet applied goes into n1.
    setRunState({-1, 0, 0});
    form.Picture1_Click();
    EXPECT_EQ(form.nm, 1);
    EXPECT_EQ(form.n1, -1) << "a command still waiting is saved with n";
}

TEST_F(MouseCommands, LeavingModeOneResumesTheRunFromWhereSteppingGot) {
    startQuietly();
    form.l = 10;
    setRunState({1, 1, 0});               // running backward
    passWith({Event::click()});           // 9; into mode 1
    passWith({Event::move(1.0f, 5.0f)});  // 8; step forward posted
    passWith({Event::move(1.0f, 6.0f)});  // halts in place at 8; step forward posted
    passWith({Event::click()});           // 9; back to mode 0: the backward run is put back
    form.framePass();                     // 8
    EXPECT_EQ(form.l, 8);
    EXPECT_EQ(runState(), (RunState{1, 1, 0}));
    // Only n, m and mm are restored, so k keeps the 20000 set by the mode-1 moves.
    EXPECT_EQ(form.k, 20000.0f) << "the count is not put back";
}

// --- Mode 1: stepping by vertical motion ---

struct StepCase {
    const char* name;
    float previousY;  // yyy before the move
    float y;
    std::int16_t posted;
    friend std::ostream& operator<<(std::ostream& out, const StepCase& c) { return out << c.name; }
};

class SteppingByMotion : public ViewerFixture, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SteppingByMotion, PostsAStepByTheDirectionOfTheMove) {
    // The click enters mode 1, and k is then set to 5 so the move's 20000 is visible.
    form.Picture1_Click();
    form.yyy = GetParam().previousY;
    form.k = 5;
    form.Picture1_MouseMove(0, 0, 3.0f, GetParam().y);
    EXPECT_EQ(form.n, GetParam().posted);
    EXPECT_EQ(form.k, 20000.0f);
    EXPECT_EQ(form.yyy, GetParam().y);
}

// Level and FirstMoveAtTop post forward because an equal Y counts as downward. 0.0390625 is the
// single row height used by randomEvent, so Down and Up are one row either way.
INSTANTIATE_TEST_SUITE_P(Moves, SteppingByMotion,
                         ::testing::Values(StepCase{"Down", 2.0f, 2.0390625f, 2},
                                           StepCase{"Up", 2.0f, 1.9609375f, -2},
                                           StepCase{"Level", 2.0f, 2.0f, 2},
                                           StepCase{"FirstMoveAtTop", 0.0f, 0.0f, 2},
                                           StepCase{"AboveTheArea", 0.0f, -0.5f, -2}),
                         CaseName());

TEST_F(MouseCommands, OnlyTheLastMoveBeforeAPassSteps) {
    startQuietly();
    form.l = 4;
    setRunState({0, 0, 0});
    // Each move overwrites the step posted by the one before. The last goes from 6 up to 5.5, so a
    // step back (-2) is what the pass applies.
    passWith({Event::click(), Event::move(1, 5), Event::move(1, 6), Event::move(1, 5.5f)});
    form.framePass();  // the last move went up: one frame back
    EXPECT_EQ(form.l, 3);
    EXPECT_EQ(form.yyy, 5.5f);
}

TEST_F(MouseCommands, AStepWaitingAtTheLeavingClickIsLost) {
    startQuietly();
    form.l = 4;
    setRunState({0, 0, 0});
    passWith({Event::click()});
    // The move posts a forward step, but the leaving click restores the halted n = 0 saved on
    // entry, so l stays at 4.
    passWith({Event::move(1, 5), Event::click()});
    form.framePass();
    EXPECT_EQ(form.l, 4);
}

// The moves at 20 happen in mode 0 and leave yyy at 7, so the later move to 6 counts as upward.
TEST_F(MouseCommands, MovesInModeZeroDoNotUpdateTheLastModeOneY) {
    form.Picture1_Click();
    form.Picture1_MouseMove(0, 0, 1, 7.0f);
    form.Picture1_Click();
    form.Picture1_MouseMove(0, 0, 1, 20.0f);
    form.Picture1_Click();
    form.Picture1_MouseMove(0, 0, 1, 6.0f);
    EXPECT_EQ(form.n, -2) << "compared with 7, the last mode-1 Y";
}

// The click during start-up saves an n1 of 0. Start-up then sets n to 1, but the leaving click in
// the loop restores 0, so every later pass stays on the same frame.
TEST_F(MouseCommands, AClickDuringStartUpThenOneInTheLoopHaltsTheViewer) {
    platform.queueEmptyPumps(10);
    platform.queuePump({Event::click()});
    startQuietly();
    form.framePass();
    passWith({Event::click()});  // puts back the n saved during start-up: unset, so halted
    const int frameBefore = form.l;
    form.framePass();
    form.framePass();
    EXPECT_EQ(form.l, frameBefore);
    EXPECT_EQ(runState(), (RunState{0, 0, 0}));
}

// A double click behaves like Esc: the window is cleared, then the process ends.
TEST_F(MouseCommands, DoubleClickClearsAndEnds) {
    EXPECT_THROW(form.Picture1_DblClick(), ProcessEnded);
    EXPECT_EQ(platform.log(), (std::vector<std::string>{"clear", "end"}));
}

}  // namespace
}  // namespace viewer::testing
