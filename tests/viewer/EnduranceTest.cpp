// A million passes of random input on the scripted platform: the viewer keeps agreeing with the
// model, and the heap it uses does not grow.
#include <malloc.h>

#include "ViewerModel.h"

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's runtime (sanitizer/allocator_interface.h, not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace viewer::testing {
namespace {

// Bytes the process has allocated and not yet freed.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// Keeps only the count of the latest wait, so that the run records nothing that grows.
class LatestCountWait final : public StepWait {
public:
    void count(std::uint64_t steps) override { latest = steps; }
    std::uint64_t latest = 0;
};

TEST(Endurance, AMillionRandomPassesAgreeWithTheModelAndKeepTheHeapFlat) {
    constexpr int passes = 1'000'000;
    constexpr int checkpointEvery = 100'000;
    std::mt19937 random(6);
    ScriptedPlatform platform;
    LatestCountWait wait;
    Form1 form(platform, wait);
    platform.attach(form);
    Model model;
    form.startUp();
    model.startUp();

    std::vector<std::size_t> heap;  // reserved up front: its own growth must not count
    heap.reserve(passes / checkpointEvery + 1);
    for (int pass = 1; pass <= passes; ++pass) {
        const float countUsed = passBoth(form, platform, model, random);
        if (platform.shownHolder() - 1 != model.frame || wait.latest != countSteps(countUsed))
            FAIL() << "viewer and model part at pass " << pass << ": frame "
                   << platform.shownHolder() - 1 << " against " << model.frame << ", wait "
                   << wait.latest << " against " << countSteps(countUsed);

        if (pass % checkpointEvery == 0) {
            platform.forgetRecords();
            heap.push_back(heapInUse());
        }
    }
    // The first checkpoint has every buffer at its working size; from there on, nothing may be
    // kept. A leak of a single byte a pass would show as 900 kB.
    for (std::size_t i = 1; i < heap.size(); ++i)
        EXPECT_LE(heap[i], heap[0] + 4096)
            << "heap at pass " << (i + 1) * checkpointEvery << " against pass " << checkpointEvery;
}

}  // namespace
}  // namespace viewer::testing
