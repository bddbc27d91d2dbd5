#pragma once
// Values collected one per repetition (durations in milliseconds, or rates), and the order
// statistics the figures quote.

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

class Samples {
public:
    void add(Clock::duration d) {
        values_.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    void add(double value) { values_.push_back(value); }
    std::size_t size() const { return values_.size(); }
    // The value below which `fraction` of the samples lie (nearest rank), in the samples' unit.
    double percentile(double fraction) const {
        std::vector<double> sorted = values_;
        std::sort(sorted.begin(), sorted.end());
        const auto rank =
            static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted.at(rank);
    }
    double median() const { return percentile(0.5); }

private:
    std::vector<double> values_;
};

}  // namespace bench
