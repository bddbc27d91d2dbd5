#include "TimedStepWait.h"

#include <thread>

namespace viewer {

TimedStepWait::Clock::time_point TimedStepWait::deadline(Clock::time_point start,
                                                         std::uint64_t steps) {
    using Ticks = std::chrono::duration<double, Clock::period>;
    const Ticks length = static_cast<double>(steps) * stepDuration;
    // Compared in floating point, where neither side can overflow; below the room left, the
    // length converts to whole ticks without passing the clock's end.
    if (length >= Ticks(Clock::time_point::max() - start)) return Clock::time_point::max();
    return start + std::chrono::duration_cast<Clock::duration>(length);
}

void TimedStepWait::count(std::uint64_t steps) {
    const auto start = Clock::now();
    const auto end = deadline(start, steps);
    if (end - start > wakeMargin) std::this_thread::sleep_until(end - wakeMargin);
    while (Clock::now() < end) {
    }
}

}  // namespace viewer
