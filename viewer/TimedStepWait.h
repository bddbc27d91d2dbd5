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
};

}  // namespace viewer
