#include "TimedStepWait.h"

#include <thread>

namespace viewer {

void TimedStepWait::count(std::uint64_t steps) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                      static_cast<double>(steps) * stepDuration);
    if (deadline - start > wakeMargin) std::this_thread::sleep_until(deadline - wakeMargin);
    while (Clock::now() < deadline) {
    }
}

}  // namespace viewer
