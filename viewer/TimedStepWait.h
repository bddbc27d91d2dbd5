#pragma once
// Count steps made of time: every step lasts the same fixed time, so a count of N steps waits N
// times that long, whatever N is. Long waits sleep, so a playing viewer leaves the processor idle;
// the last stretch of each wait is spun out against the clock, so short waits stay exact too.

#include <chrono>

#include "StepWait.h"

namespace viewer {

class TimedStepWait final : public StepWait {
public:
    // One count step: the start count of 1000000 (1000001 steps) lasts 1/24 s, one turn of the
    // mechanism a second at the start pace.
    static constexpr std::chrono::duration<double, std::nano> stepDuration{1e9 / 24.0 / 1000001.0};
    // How much before the end a sleep must wake up to leave room for the scheduler's lateness.
    static constexpr std::chrono::microseconds wakeMargin{200};

    void count(std::uint64_t steps) override;

    using Clock = std::chrono::steady_clock;
    // When a wait of `steps` count steps begun at `start` ends: at the clock's last moment when the
    // wait is longer than the clock can hold, never wrapped round to an earlier one.
    static Clock::time_point deadline(Clock::time_point start, std::uint64_t steps);
};

}  // namespace viewer
