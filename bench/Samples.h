#pragma once
// Durations collected one per repetition, and the order statistics the figures quote.

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

class Samples {
public:
    void add(Clock::duration d) {
        ms_.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    void add(double ms) { ms_.push_back(ms); }
    std::size_t size() const { return ms_.size(); }
    // The value below which `fraction` of the samples lie (nearest rank), in milliseconds.
    double percentile(double fraction) const {
        std::vector<double> sorted = ms_;
        std::sort(sorted.begin(), sorted.end());
        const auto rank =
            static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted.at(rank);
    }
    double median() const { return percentile(0.5); }

private:
    std::vector<double> ms_;
};

}  // namespace bench
