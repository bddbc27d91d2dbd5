#pragma once
// A minimal parallel loop. Work items are handed out in any order, so each must write only its
// own output; then the result does not depend on the number of threads.

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace framegen {

inline unsigned threadCount(unsigned wanted) {
    if (wanted > 0) return wanted;
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs body(i) for every i in [0, count); `threads` 0 means one per core.
inline void parallelFor(int count, unsigned threads, const std::function<void(int)>& body) {
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threadCount(threads); ++t) {
        workers.emplace_back([&] {
            for (int i = next++; i < count; i = next++) body(i);
        });
    }
    for (std::thread& worker : workers) worker.join();
}

}  // namespace framegen
