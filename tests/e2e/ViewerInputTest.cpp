// Keys and the mouse on the real program, checked by the frames its window shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>

#include "RunningViewer.h"

namespace e2e {
namespace {

class ViewerInput : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(viewer.waitForAnyFrame().has_value()); }

    // Waits for `frame` and checks that the animation then stays on it.
    void expectRestingOn(int frame) {
        EXPECT_TRUE(viewer.waitForFrame(frame)) << "frame " << frame << " never came";
        EXPECT_EQ(viewer.waitUntilStill(), frame);
    }
    // Watches the animation run in `direction`: from its first step seen that way (changes before
    // it may come from before the command), a dozen steps whose direction can be told, and none
    // the other way.
    void expectRunning(int direction) {
        const auto fromFirstStep = [direction](std::span<const FrameChange> seen) {
            const auto first = std::find_if(seen.begin(), seen.end(), [&](const FrameChange& c) {
                bool judged = false;
                return plausibleRunStep(c, direction, &judged) && judged;
            });
            return seen.subspan(static_cast<std::size_t>(first - seen.begin()));
        };
        const auto changes = viewer.watch(
            [&](const auto& seen) { return judgedSteps(fromFirstStep(seen), direction) >= 12; });
        const auto run = fromFirstStep(changes);
        ASSERT_GE(judgedSteps(run, direction), 12u)
            << "no run that way, or too few captures close enough together to tell";
        for (const FrameChange& change : run)
            EXPECT_TRUE(plausibleRunStep(change, direction))
                << change.from << " -> " << change.to << " in " << change.gap.count() << " s";
    }

    XSession session;
    RunningViewer viewer{session};
};

TEST_F(ViewerInput, StarStopsThePlayDotAndSpaceStepForwardSlashStepsBack) {
    const int rest = viewer.halt();
    viewer.key("period");
    expectRestingOn((rest + 1) % 24);
    viewer.key("space");
    expectRestingOn((rest + 2) % 24);
    viewer.key("slash");
    expectRestingOn((rest + 1) % 24);
    viewer.key("slash");
    expectRestingOn(rest);
}

TEST_F(ViewerInput, MinusRunsBackwardPlusAndCommaForward) {
    viewer.key("minus");
    expectRunning(-1);
    viewer.key("plus");
    expectRunning(+1);
    viewer.key("minus");
    expectRunning(-1);
    viewer.key("comma");
    expectRunning(+1);
}

TEST_F(ViewerInput, TheNumericKeypadGivesTheSameCommands) {
    const int rest = viewer.halt("KP_Multiply");
    viewer.key("KP_Divide");
    expectRestingOn((rest + 23) % 24);
    viewer.key("KP_Subtract");
    expectRunning(-1);
    viewer.key("KP_Add");
    expectRunning(+1);
}

TEST_F(ViewerInput, OtherKeysDoNothing) {
    const int rest = viewer.halt();
    for (const char* keysym : {"a", "Return", "F1", "Left", "equal", "BackSpace"})
        viewer.key(keysym);
    EXPECT_EQ(viewer.waitUntilStill(), rest);
    EXPECT_TRUE(viewer.process().running());
}

TEST_F(ViewerInput, AfterAClickPointerMovesDownStepForwardAndUpStepBack) {
    viewer.movePointer(500, 300);
    viewer.click();  // into stepping mode; the animation runs on until the pointer moves
    viewer.movePointer(500, 310);
    const auto rest = viewer.waitUntilStill();
    ASSERT_TRUE(rest.has_value()) << "the first move must halt the animation";
    viewer.movePointer(500, 320);
    expectRestingOn((*rest + 1) % 24);
    viewer.movePointer(600, 320);  // level counts as down
    expectRestingOn((*rest + 2) % 24);
    viewer.movePointer(600, 200);
    expectRestingOn((*rest + 1) % 24);
}

TEST_F(ViewerInput, EscEndsTheViewerWithStatusZero) {
    viewer.key("Escape");
    EXPECT_EQ(viewer.process().waitForExit(patience), 0) << viewer.output();
}

TEST_F(ViewerInput, ADoubleClickEndsTheViewerWithStatusZero) {
    viewer.movePointer(400, 400);
    viewer.click(2);
    EXPECT_EQ(viewer.process().waitForExit(patience), 0) << viewer.output();
}

}  // namespace
}  // namespace e2e
