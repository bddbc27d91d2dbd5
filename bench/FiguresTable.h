#pragma once
// The benchmark's one table: each figure with what was measured, the target, whether it was met,
// and what produced it.

#include <string>
#include <vector>

namespace bench {

struct Figure {
    std::string name;
    std::string measured;
    std::string target;
    bool met;
    std::string source;  // the benchmark or measurement that gave the figure
};

class FiguresTable {
public:
    void add(Figure figure) { figures_.push_back(std::move(figure)); }
    // A Markdown table, one row a figure, in the order they were added.
    std::string markdown() const;

private:
    std::vector<Figure> figures_;
};

// `value` with `decimals` digits after the point and `unit` after it.
std::string format(double value, int decimals, const std::string& unit);

}  // namespace bench
