#include "ViewerFixture.h"
#include "TimedStepWait.h"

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

INSTANTIATE_TEST_SUITE_P(Counts, CountSteps,
                         ::testing::Values(CountCase{0.0f, 1}, CountCase{12.5f, 13},
                                           CountCase{-3.25f, 0}, CountCase{2.5f, 3},
                                           CountCase{0.4f, 1}, CountCase{-0.4f, 0},
                                           CountCase{20000.0f, 20001},
                                           CountCase{1000000.0f, 1000001}, CountCase{4257.2f, 4258},
                                           CountCase{4441.5864f, 4442}));

using FrameDelay = ViewerFixture;

TEST_F(FrameDelay, WaitsThenPumpsOnceAndANewCountTakesEffectOnTheNextPass) {
    startQuietly();
    std::vector<std::uint64_t> countsAtPump;
    platform.onPump([&](int) { countsAtPump.push_back(wait.counts.size()); });

    passWith({Event::move(0.5f, 5.0f)});  // k = 25 from here on
    form.framePass();

    EXPECT_EQ(wait.counts, (std::vector<std::uint64_t>{1000001, 26}));
    // Each pump came after its pass's wait, never before it.
    EXPECT_EQ(countsAtPump, (std::vector<std::uint64_t>{1, 2}));
}

TEST_F(FrameDelay, ANegativeCountWaitsNoStepAndStillPumps) {
    startQuietly();
    form.k = -3.25f;
    const int pumps = platform.pumps();
    form.framePass();
    EXPECT_EQ(wait.counts, (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(platform.pumps(), pumps + 1);
}

TEST(TimedStepWait, TheStartCountLastsOneTwentyFourthOfASecond) {
    using namespace std::chrono;
    EXPECT_NEAR(duration<double>(1000001 * TimedStepWait::stepDuration).count(), 1.0 / 24, 1e-12);
}

}  // namespace
}  // namespace viewer::testing
