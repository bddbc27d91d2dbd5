/*
 * Checks one frame pass as a state machine. The run state and the pending command n decide how far
 * frame index l moves, modulo 24, and which run state follows. Each cell of the table runs from
 * frames 0, 1, 12, 22 and 23, so wrapping is covered at both ends. The later tests check whole
 * runs: playback wraps, every pass shows a frame and pumps once, only a pump's last command
 * counts, and an index of 24 throws.
 */
#include <array>
#include <string>

#include "ViewerFixture.h"

namespace viewer::testing {
namespace {

using FrameLoop = ViewerFixture;

constexpr RunState halted{0, 0, 0};
constexpr RunState forwardFromStart{1, 0, 0};  // as start-up leaves it: both flags still unset
constexpr RunState forward{1, 0, 1};
constexpr RunState backward{1, 1, 0};

constexpr std::int16_t noCommand = 0;

// One cell of the transition table: the run state before a pass, the command waiting for it, how
// far that pass moves the frame and the run state after it.
struct Transition {
    const char* name;
    RunState before;
    std::int16_t command;
    int move;
    RunState after;
    friend std::ostream& operator<<(std::ostream& out, const Transition& c) {
        return out << c.name;
    }
};

// Commands 3 and -1 run forward and backward and move 2 frames in the pass that applies them.
// Commands 2 and -2 step: from halted or from start they move one frame and halt, while running
// they only halt. With no command, the start state moves +1 like forward.
constexpr std::array<Transition, 20> transitions{{
    {"HaltedNone", halted, noCommand, 0, halted},
    {"HaltedRunBackward", halted, -1, -2, backward},
    {"HaltedRunForward", halted, 3, +2, forward},
    {"HaltedStepBack", halted, -2, -1, halted},
    {"HaltedStepForward", halted, 2, +1, halted},
    {"FromStartNone", forwardFromStart, noCommand, +1, forwardFromStart},
    {"FromStartRunBackward", forwardFromStart, -1, -2, backward},
    {"FromStartRunForward", forwardFromStart, 3, +2, forward},
    {"FromStartStepBack", forwardFromStart, -2, -1, halted},
    {"FromStartStepForward", forwardFromStart, 2, +1, halted},
    {"ForwardNone", forward, noCommand, +1, forward},
    {"ForwardRunBackward", forward, -1, -2, backward},
    {"ForwardRunForward", forward, 3, +2, forward},
    {"ForwardStepBack", forward, -2, 0, halted},
    {"ForwardStepForward", forward, 2, 0, halted},
    {"BackwardNone", backward, noCommand, -1, backward},
    {"BackwardRunBackward", backward, -1, -2, backward},
    {"BackwardRunForward", backward, 3, +2, forward},
    {"BackwardStepBack", backward, -2, 0, halted},
    {"BackwardStepForward", backward, 2, 0, halted},
}};

class TransitionTable : public ViewerFixture,
                        public ::testing::WithParamInterface<std::tuple<Transition, int>> {};

TEST_P(TransitionTable, MovesAndEndsAsTheTableSays) {
    const auto& [cell, startFrame] = GetParam();
    startQuietly();
    form.l = static_cast<std::int16_t>(startFrame);
    setRunState(cell.before);
    // With no command, n keeps whatever startQuietly left there.
    if (cell.command != noCommand) form.n = cell.command;

    form.framePass();

    // The double modulo keeps negative sums in 0 to 23. For example, frame 0 with a move of -2
    // gives (-2 % 24 + 24) % 24 = 22.
    const int expectedFrame = ((startFrame + cell.move) % 24 + 24) % 24;
    EXPECT_EQ(form.l, expectedFrame);
    EXPECT_EQ(shownFrame(), expectedFrame);
    EXPECT_EQ(runState(), cell.after);
}

// Each cell from frames in the middle and at both ends of the cycle, where the index wraps.
INSTANTIATE_TEST_SUITE_P(Cells, TransitionTable,
                         ::testing::Combine(::testing::ValuesIn(transitions),
                                            ::testing::Values(0, 1, 12, 22, 23)),
                         [](const auto& cell) {
                             // This gives names such as HaltedRunForward_AtFrame23.
                             return std::string(std::get<0>(cell.param).name) + "_AtFrame" +
                                    std::to_string(std::get<1>(cell.param));
                         });

TEST_F(FrameLoop, PlaysForwardFromFrameOneAndWrapsAfterFrame23) {
    startQuietly();
    for (int pass = 1; pass <= 30; ++pass) {
        form.framePass();
        // Start-up shows frame 0, so pass 24 shows frame 0 again and pass 30 shows frame 6.
        EXPECT_EQ(shownFrame(), pass % 24) << "pass " << pass;
    }
}

TEST_F(FrameLoop, EveryPassShowsAFrameAndPumpsOnceEvenWhenHalted) {
    startQuietly();
    setRunState(halted);
    form.l = 7;
    const int pumpsBefore = platform.pumps();
    for (int pass = 0; pass < 3; ++pass) form.framePass();
    // Holder numbers are frame + 1. Start-up shows holder 1, and each halted pass shows frame 7
    // again as holder 8.
    EXPECT_EQ(platform.shownHolders(), (std::vector<int>{1, 8, 8, 8}));
    EXPECT_EQ(platform.pumps() - pumpsBefore, 3);
}

TEST_F(FrameLoop, OnlyTheLastCommandOfAPumpIsApplied) {
    startQuietly();
    passWith({Event::key('-'),
              Event::key('*')});  // run backward, then step forward: only the step counts
    // The first pass moves from frame 0 to 1, and the keys arrive in its pump. Only the step
    // forward is applied in this pass, moving to 2 and halting, as in the FromStartStepForward
    // cell.
    form.framePass();
    EXPECT_EQ(form.l, 2);
    EXPECT_EQ(runState(), halted);
}

TEST_F(FrameLoop, HaltedStepsMoveOneFrameAPassHoweverOftenTheyArePosted) {
    startQuietly();
    form.l = 5;
    setRunState(halted);
    passWith({});
    passWith({Event::key('/'), Event::key('/'), Event::key('/')});
    // The three step-back keys posted in the second pass's pump count once. The third pass moves
    // frame 5 to 4.
    form.framePass();
    EXPECT_EQ(form.l, 4);
}

TEST_F(FrameLoop, ARunCommandRepostedBeforeEveryPassMovesTwoFramesEachPass) {
    startQuietly();
    form.l = 10;
    setRunState(halted);
    form.n = 3;
    passWith({Event::key('+')});
    passWith({Event::key('+')});
    form.framePass();
    // Frame 10 moves to 12 with n = 3, and each pump posts '+' again. Each following pass then
    // moves +2 while running forward: 12 to 14, then 14 to 16.
    EXPECT_EQ(platform.shownHolders().back() - 1, 16);
}

TEST_F(FrameLoop, RunBackwardWhileHaltedAtFrameZeroShows22Then21) {
    startQuietly();
    form.l = 0;
    setRunState(halted);
    form.n = -1;
    form.framePass();
    // Run backward from frame 0 moves -2 and wraps to 22. The run state is then backward, so the
    // next pass moves -1 to 21.
    EXPECT_EQ(shownFrame(), 22);
    form.framePass();
    EXPECT_EQ(shownFrame(), 21);
}

TEST_F(FrameLoop, AnIndexOutsideTheStoreIsARunTimeError) {
    startQuietly();
    // While halted with no command the pass does not move, so index 24, one past the 24 frames, is
    // used as it stands and the pass throws.
    form.l = 24;
    setRunState(halted);
    EXPECT_THROW(form.framePass(), RuntimeError);
}

}  // namespace
}  // namespace viewer::testing
