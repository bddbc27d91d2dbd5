/*
 * Checks start-up. The form stores the 24 frame pictures in holder order, shows frame 0 after the
 * first store, and pumps once after each later store, so input handlers run between stores.
 * Afterwards the run word and k are reset to a forward run from the start at 1000000, while nm, n1
 * and yyy keep whatever that input left. Esc ends start-up early, a failed show raises a run-time
 * error before any pump, and platform.run goes straight from start-up into frame passes.
 */
#include <string>

#include "ViewerFixture.h"

namespace viewer::testing {
namespace {

using StartUp = ViewerFixture;

TEST_F(StartUp, StoresEveryHolderInOrderShowingFrameZeroBeforeTheFirstPump) {
    startQuietly();

    // Holder 1 is stored and shown with no pump between them; holders 2 to 24 are each followed by
    // one pump.
    std::vector<std::string> expected{"picture 1", "show 1"};
    for (int holder = 2; holder <= 24; ++holder) {
        expected.push_back("picture " + std::to_string(holder));
        expected.push_back("pump");
    }
    EXPECT_EQ(platform.log(), expected);
    for (int i = 0; i < frameCount; ++i) {
        const auto* picture =
            dynamic_cast<const platform::scripted::ScriptedPicture*>(form.frame(i).get());
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->holderNumber, i + 1) << "frame " << i;
    }
}

TEST_F(StartUp, FirstPumpComesAfterTheSecondStoreWithFrameZeroOnShow) {
    bool checked = false;
    // Pump 1 runs just after holder 2 is stored, so only frames 0 and 1 exist at that point.
    platform.onPump([&](int pump) {
        if (pump != 1) return;
        checked = true;
        EXPECT_TRUE(form.frame(0) && form.frame(1));
        EXPECT_FALSE(form.frame(2));
        EXPECT_EQ(platform.shownHolder(), 1);
    });
    startQuietly();
    EXPECT_TRUE(checked);
}

TEST_F(StartUp, LeavesAForwardRunFromStartAtTheStartCount) {
    startQuietly();
    EXPECT_EQ(runState(), (RunState{1, 0, 0}));
    EXPECT_EQ(form.k, 1000000.0f);
    EXPECT_EQ(form.l, 0);
    EXPECT_EQ(form.nm, 0);
}

// What the handlers leave behind when they run in the pumps between the frame stores.
struct StartUpInput {
    const char* name;
    std::vector<Event> events;
    // yyy is compared after scaling by 256, because the inputs are multiples of 1/256 and the
    // products are exact integers, such as 2.5 * 256 = 640.
    std::int16_t nm, n1, yyyTimes256;
    friend std::ostream& operator<<(std::ostream& out, const StartUpInput& c) {
        return out << c.name;
    }
};

class StartUpWithInput : public ViewerFixture,
                         public ::testing::WithParamInterface<StartUpInput> {};

TEST_P(StartUpWithInput, RunWordAndCountAreReplacedTheRestIsKept) {
    const StartUpInput& input = GetParam();
    // The input arrives in the fifth pump, after holder 6 has been stored.
    platform.queueEmptyPumps(4);
    platform.queuePump(input.events);
    startQuietly();

    EXPECT_EQ(runState(), (RunState{1, 0, 0}));
    EXPECT_EQ(form.k, 1000000.0f);
    EXPECT_EQ(form.nm, input.nm);
    EXPECT_EQ(form.n1, input.n1);
    EXPECT_EQ(form.mm1, 0);
    EXPECT_EQ(form.m1, 0);
    EXPECT_EQ(form.yyy * 256, input.yyyTimes256);
}

// In KeyThenClick the click saves the -2 posted by '/' into n1. In TwoClicks the second click puts
// the 2 from '.' back into n and returns nm to 0, and start-up's reset leaves n1 at 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpWithInput,
    ::testing::Values(
        StartUpInput{"CommandKey", {Event::key('-')}, 0, 0, 0},
        StartUpInput{"MoveInModeZero", {Event::move(3.0f, 4.0f)}, 0, 0, 0},
        StartUpInput{"Click", {Event::click()}, 1, 0, 0},
        StartUpInput{"KeyThenClick", {Event::key('/'), Event::click()}, 1, -2, 0},
        StartUpInput{"ClickThenMove", {Event::click(), Event::move(1.0f, 2.5f)}, 1, 0, 640},
        StartUpInput{"TwoClicks", {Event::key('.'), Event::click(), Event::click()}, 0, 2, 0}),
    CaseName());

TEST_F(StartUp, EscDuringStartUpEndsBeforeTheRemainingFramesAreStored) {
    // The Esc comes in pump 3, which follows the store of holder 4, so frame 4 is never stored.
    platform.queueEmptyPumps(2);
    platform.queuePump({Event::key(27)});
    EXPECT_THROW(startQuietly(), ProcessEnded);

    const std::vector<std::string> tail(platform.log().end() - 4, platform.log().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"picture 4", "pump", "clear", "end"}));
    EXPECT_FALSE(form.frame(4));
}

TEST_F(StartUp, AFailedShowIsARunTimeError) {
    platform.failNextShow();
    // The show of holder 1 comes before any pump, so a failure there leaves the pump count at 0.
    EXPECT_THROW(startQuietly(), RuntimeError);
    EXPECT_EQ(platform.pumps(), 0);
}

TEST_F(StartUp, ActivateRunsStartUpThenTheLoop) {
    platform.queueEmptyPumps(23 + 3);
    platform.stopWhenScriptEnds();
    EXPECT_THROW(platform.run(form), platform::scripted::ScriptFinished);
    // Frame 0 from start-up, then frames 1, 2, 3 from three passes; the fourth pass's pump stops
    // it.
    EXPECT_EQ(platform.shownHolders(), (std::vector<int>{1, 2, 3, 4, 5}));
    // Four passes reached their wait, and each asked for 1000001 steps for the start-up count of
    // 1000000.
    EXPECT_EQ(wait.counts, (std::vector<std::uint64_t>(4, 1000001)));
}

}  // namespace
}  // namespace viewer::testing
