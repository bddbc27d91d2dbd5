#pragma once
// How the frame delay spends its count steps: a real wait in the program, a record in tests.

#include <cstdint>

namespace viewer {

class StepWait {
public:
    virtual ~StepWait() = default;
    // Takes as long as `steps` count steps, doing nothing else.
    virtual void count(std::uint64_t steps) = 0;
};

}  // namespace viewer
