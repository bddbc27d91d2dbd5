#pragma once
// A model of the viewer's rules written the other way round: as run states, a pending command and
// the table of moves, rather than as the flag arithmetic the viewer itself uses; and random input
// to drive both with.

#include <optional>
#include <random>

#include "ViewerFixture.h"

namespace viewer::testing {

enum class Run { Halted, ForwardFromStart, Forward, Backward };
enum class Command { RunBackward, RunForward, StepBack, StepForward };

struct Move {
    int frames;
    Run after;
};

// How far the pass that applies a command moves, and the run state it leaves.
inline Move apply(Run run, Command command) {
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

inline int drift(Run run) {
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
            case '-':
                pending = Command::RunBackward;
                break;
            case '+':
            case ',':
                pending = Command::RunForward;
                break;
            case '/':
                pending = Command::StepBack;
                break;
            case '*':
            case ' ':
            case '.':
                pending = Command::StepForward;
                break;
            default:
                break;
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
            case Event::Kind::KeyPress:
                key(static_cast<char>(event.keyAscii));
                break;
            case Event::Kind::Click:
                click();
                break;
            case Event::Kind::MouseMove:
                move(event.x, event.y);
                break;
            case Event::Kind::DblClick:
                break;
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
inline Event randomEvent(std::mt19937& random) {
    static constexpr char keys[] = {'-', '+', ',', '/', '*', ' ', '.', 'a', '=', '0'};
    std::uniform_int_distribution<int> kind(0, 9);
    const int k = kind(random);
    if (k < 4) {
        const char key =
            keys[std::uniform_int_distribution<std::size_t>(0, sizeof keys - 1)(random)];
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

// One pass of the viewer and of the model, with 0 to 3 random events in the viewer's pump, which
// the model then sees too. Gives the count that the model's pass waited with.
inline float passBoth(Form1& form, ScriptedPlatform& platform, Model& model, std::mt19937& random) {
    std::vector<Event> events;
    const int count = std::uniform_int_distribution<int>(0, 3)(random);
    for (int e = 0; e < count; ++e) events.push_back(randomEvent(random));
    platform.queuePump(events);

    // A pass: the move and the wait, then its pump's events.
    form.framePass();
    model.pass();
    const float countUsed = model.count;
    for (const Event& event : events) model.deliver(event);
    return countUsed;
}

}  // namespace viewer::testing
