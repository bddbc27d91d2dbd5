// Long random runs of keys, clicks and pointer moves, checked pass by pass against a model of the
// viewer's rules written the other way round: as run states, a pending command and the table of moves,
// rather than as the flag arithmetic the viewer itself uses.
#include <chrono>
#include <optional>
#include <random>

#include "ViewerFixture.h"

namespace viewer::testing {
namespace {

enum class Run { Halted, ForwardFromStart, Forward, Backward };
enum class Command { RunBackward, RunForward, StepBack, StepForward };

struct Move {
    int frames;
    Run after;
};

// How far the pass that applies a command moves, and the run state it leaves.
Move apply(Run run, Command command) {
    const bool runningAfterACommand = run == Run::Forward || run == Run::Backward;
    switch (command) {
        case Command::RunBackward:
            return {-2, Run::Backward};
        case Command::RunForward:
            return {+2, Run::Forward};
        case Command::StepBack:
            return {runningAfterACommand ? 0 : -1, Run::Halted};
        case Command::StepForward:
            return {runningAfterACommand ? 0 : +1, Run::Halted};
    }
    return {};
}

int drift(Run run) {
    switch (run) {
        case Run::Halted:
            return 0;
        case Run::Backward:
            return -1;
        default:
            return +1;
    }
}

struct Model {
    int frame = 0;
    Run run = Run::Halted;  // nothing set yet counts as halted
    std::optional<Command> pending;
    bool steppingMode = false;
    Run savedRun = Run::Halted;
    std::optional<Command> savedPending;
    float count = 0;
    float lastStepY = 0;

    void startUp() {
        run = Run::ForwardFromStart;
        pending.reset();
        count = 1000000;
    }
    void pass() {
        const Move move = pending ? apply(run, *pending) : Move{drift(run), run};
        frame = ((frame + move.frames) % 24 + 24) % 24;
        run = move.after;
        pending.reset();
    }
    void key(char c) {
        switch (c) {
            case '-': pending = Command::RunBackward; break;
            case '+': case ',': pending = Command::RunForward; break;
            case '/': pending = Command::StepBack; break;
            case '*': case ' ': case '.': pending = Command::StepForward; break;
            default: break;
        }
    }
    void click() {
        if (!steppingMode) {
            savedRun = run;
            savedPending = pending;
        } else {
            run = savedRun;
            pending = savedPending;
        }
        steppingMode = !steppingMode;
    }
    void deliver(const Event& event) {
        switch (event.kind) {
            case Event::Kind::KeyPress: key(static_cast<char>(event.keyAscii)); break;
            case Event::Kind::Click: click(); break;
            case Event::Kind::MouseMove: move(event.x, event.y); break;
            case Event::Kind::DblClick: break;
        }
    }
    void move(float x, float y) {
        if (!steppingMode) {
            count = static_cast<float>(static_cast<double>(x) * 10 * y);
            return;
        }
        count = 20000;
        pending = y >= lastStepY ? Command::StepForward : Command::StepBack;
        lastStepY = y;
    }
};

// One random input event.
Event randomEvent(std::mt19937& random) {
    static constexpr char keys[] = {'-', '+', ',', '/', '*', ' ', '.', 'a', '=', '0'};
    std::uniform_int_distribution<int> kind(0, 9);
    const int k = kind(random);
    if (k < 4) {
        const char key = keys[std::uniform_int_distribution<std::size_t>(0, sizeof keys - 1)(random)];
        return Event::key(key);
    }
    if (k < 5) return Event::click();
    // Whole pixel rows and columns of the inner area, and now and then a little beyond it.
    const int column = std::uniform_int_distribution<int>(-20, 1030)(random);
    const int row = std::uniform_int_distribution<int>(-20, 760)(random);
    const float x = static_cast<float>(column) * 14.882802f / 1014;
    const float y = static_cast<float>(row) * 0.0390625f;
    return Event::move(x, y);
}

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
            std::vector<Event> events;
            const int count = std::uniform_int_distribution<int>(0, 3)(random);
            for (int e = 0; e < count; ++e) events.push_back(randomEvent(random));
            platform.queuePump(events);

            // A pass: the move and the wait, then its pump's events.
            form.framePass();
            model.pass();
            const float countUsed = model.count;
            for (const Event& event : events) model.deliver(event);

            ASSERT_EQ(platform.shownHolder() - 1, model.frame) << "run " << runs << ", pass " << pass;
            ASSERT_TRUE(form.l >= 0 && form.l <= 23);
            ASSERT_FALSE(form.m == 1 && form.mm == 1);
            ASSERT_EQ(wait.counts.back(), countSteps(countUsed));
        }
    }
    EXPECT_GT(runs, 10);
}

}  // namespace
}  // namespace viewer::testing
