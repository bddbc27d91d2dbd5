/*
 * Checks countSteps, which turns the form's k into a number of waiting steps as floor(k) + 1, with
 * 0 for negatives and saturation at the widest uint64. It then checks that each frame pass waits
 * before its single pump, and that a changed k counts from the next pass. Last, it checks that
 * TimedStepWait::deadline adds steps times stepDuration to the start, or gives the clock's last
 * moment when the sum would overflow.
 */
#include <cmath>
#include <limits>

#include "TimedStepWait.h"
#include "ViewerFixture.h"

namespace viewer::testing {
namespace {

struct CountCase {
    float k;
    std::uint64_t steps;
    friend std::ostream& operator<<(std::ostream& out, const CountCase& c) {
        return out << "k " << c.k;
    }
};

class CountSteps : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountSteps, FloorOfKPlusOneNoneWhenNegative) {
    EXPECT_EQ(countSteps(GetParam().k), GetParam().steps);
}

constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr std::uint64_t widestCount = std::numeric_limits<std::uint64_t>::max();

// Counts are exact in 64 bits. For example, 12.5 gives 13, -0.4 gives 0, and 2^64 − 2^40 gives
// 2^64 − 2^40 + 1. From 2^64 up, including the largest float and +infinity, the count saturates.
// NaN gives 1, the same as zero.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountSteps,
    ::testing::Values(
        CountCase{0.0f, 1}, CountCase{-0.0f, 1}, CountCase{12.5f, 13}, CountCase{-3.25f, 0},
        CountCase{2.5f, 3}, CountCase{0.4f, 1}, CountCase{-0.4f, 0}, CountCase{20000.0f, 20001},
        CountCase{1000000.0f, 1000001}, CountCase{4257.2f, 4258}, CountCase{4441.5864f, 4442},
        // Up to and past the widest count, the infinities and NaN.
        CountCase{0x1p63f, (std::uint64_t{1} << 63) + 1},
        // The largest float below 2^64.
        CountCase{0x1p64f - 0x1p40f, widestCount - (std::uint64_t{1} << 40) + 2},
        CountCase{0x1p64f, widestCount}, CountCase{std::numeric_limits<float>::max(), widestCount},
        CountCase{infinity, widestCount}, CountCase{-infinity, 0},
        CountCase{-std::numeric_limits<float>::max(), 0}, CountCase{std::nanf(""), 1}));

using FrameDelay = ViewerFixture;

TEST_F(FrameDelay, WaitsThenPumpsOnceAndANewCountTakesEffectOnTheNextPass) {
    startQuietly();
    std::vector<std::uint64_t> countsAtPump;
    // Records, at each pump, how many waits have happened so far.
    platform.onPump([&](int) { countsAtPump.push_back(wait.counts.size()); });

    passWith({Event::move(0.5f, 5.0f)});  // k = 25 from here on
    form.framePass();

    // The first pass still waits for the start count of 1000000, which is 1000001 steps. The move
    // handled in its pump sets k to 25, so the second pass waits 26 steps.
    EXPECT_EQ(wait.counts, (std::vector<std::uint64_t>{1000001, 26}));
    // Each pump came after its pass's wait, never before it.
    EXPECT_EQ(countsAtPump, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(FrameDelay, ANegativeCountWaitsNoStepAndStillPumps) {
    startQuietly();
    // -3.25 floors to -4, and -4 + 1 is negative, so the count is 0 and the pass goes straight on
    // to its pump.
    form.k = -3.25f;
    const int pumps = platform.pumps();
    form.framePass();
    EXPECT_EQ(wait.counts, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(platform.pumps(), pumps + 1);
}

// --- The timed wait's deadline ---

using Clock = TimedStepWait::Clock;
using namespace std::chrono_literals;

struct DeadlineCase {
    const char* name;
    Clock::time_point start;
    std::uint64_t steps;
    bool saturates;  // ends at the clock's last moment rather than steps times a step from start
    friend std::ostream& operator<<(std::ostream& out, const DeadlineCase& c) {
        return out << c.name;
    }
};

class Deadline : public ::testing::TestWithParam<DeadlineCase> {};

TEST_P(Deadline, IsStepsTimesAStepFromStartOrTheClocksLastMoment) {
    const DeadlineCase& c = GetParam();
    const Clock::time_point end = TimedStepWait::deadline(c.start, c.steps);
    if (c.saturates) {
        EXPECT_EQ(end, Clock::time_point::max());
        return;
    }
    // The elapsed time is compared in nanoseconds as doubles, with 1 ns plus a relative 1e-15 of
    // slack for double rounding on very long waits.
    const double due = static_cast<double>(c.steps) * TimedStepWait::stepDuration.count();
    const double got = std::chrono::duration<double, std::nano>(end - c.start).count();
    EXPECT_NEAR(got, due, 1 + due * 1e-15);
}

const Clock::time_point anHourIn{1h};
const Clock::time_point aSecondBeforeTheEnd = Clock::time_point::max() - 1s;

// From an hour in, 2e17 steps still fit on the clock but 3e17 do not. A second before the end,
// 1000001 steps fit and 1e8 steps saturate.
INSTANTIATE_TEST_SUITE_P(
    Waits, Deadline,
    ::testing::Values(DeadlineCase{"NoStep", anHourIn, 0, false},
                      DeadlineCase{"StartCount", anHourIn, 1000001, false},
                      DeadlineCase{"LongButWithinTheClock", anHourIn, 200'000'000'000'000'000,
                                   false},
                      DeadlineCase{"PastTheClocksEnd", anHourIn, 300'000'000'000'000'000, true},
                      DeadlineCase{"WidestCount", anHourIn, widestCount, true},
                      DeadlineCase{"ShortNearTheEnd", aSecondBeforeTheEnd, 1000001, false},
                      DeadlineCase{"SecondsNearTheEnd", aSecondBeforeTheEnd, 100'000'000, true}),
    CaseName());

}  // namespace
}  // namespace viewer::testing
