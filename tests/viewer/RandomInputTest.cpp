// Long random runs of keys, clicks and pointer moves, checked pass by pass against the model.
#include <chrono>

#include "ViewerModel.h"

namespace viewer::testing {
namespace {

TEST(RandomInput, ViewerAndModelAgreeOnEveryPass) {
    std::mt19937 random(20261214);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int runs = 0;
    for (; runs < 400 && std::chrono::steady_clock::now() < deadline; ++runs) {
        ScriptedPlatform platform;
        RecordingWait wait;
        Form1 form(platform, wait);
        platform.attach(form);
        Model model;

        // Start-up, with some input in its pumps too.
        for (int pump = 0; pump < 23; ++pump) {
            std::vector<Event> events;
            if (random() % 4 == 0) events.push_back(randomEvent(random));
            for (const Event& event : events) model.deliver(event);
            platform.queuePump(std::move(events));
        }
        form.startUp();
        model.startUp();

        for (int pass = 0; pass < 300; ++pass) {
            const float countUsed = passBoth(form, platform, model, random);
            ASSERT_EQ(platform.shownHolder() - 1, model.frame)
                << "run " << runs << ", pass " << pass;
            ASSERT_TRUE(form.l >= 0 && form.l <= 23);
            ASSERT_FALSE(form.m == 1 && form.mm == 1);
            ASSERT_EQ(wait.counts.back(), countSteps(countUsed));
        }
    }
    EXPECT_GT(runs, 10);
}

}  // namespace
}  // namespace viewer::testing
