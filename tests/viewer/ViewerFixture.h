#pragma once
// A Form1 on the scripted platform, with a wait that only records the count steps asked of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Form1.h"
#include "scripted/ScriptedPlatform.h"

namespace viewer::testing {

using platform::scripted::Event;
using platform::scripted::ProcessEnded;
using platform::scripted::RuntimeError;
using platform::scripted::ScriptedPlatform;

// Names each case of a table after its `name` field.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& test) const {
        return test.param.name;
    }
};

class RecordingWait final : public StepWait {
public:
    void count(std::uint64_t steps) override { counts.push_back(steps); }
    std::vector<std::uint64_t> counts;
};

// The run state of the frame loop: the run word and the two direction flags.
struct RunState {
    std::int16_t n, m, mm;
    bool operator==(const RunState&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const RunState& s) {
    return out << "(n " << s.n << ", m " << s.m << ", mm " << s.mm << ")";
}

class ViewerFixture : public ::testing::Test {
protected:
    ViewerFixture() : form(platform, wait) { platform.attach(form); }

    // Start-up with nothing happening in its pumps.
    void startQuietly() { form.startUp(); }

    RunState runState() const { return {form.n, form.m, form.mm}; }
    void setRunState(RunState s) {
        form.n = s.n;
        form.m = s.m;
        form.mm = s.mm;
    }
    // Runs one pass whose pump delivers `events`.
    void passWith(std::vector<Event> events) {
        platform.queuePump(std::move(events));
        form.framePass();
    }
    // Frame index shown last, from the holder the platform was handed.
    int shownFrame() const { return platform.shownHolder() - 1; }

    ScriptedPlatform platform;
    RecordingWait wait;
    Form1 form;
};

}  // namespace viewer::testing
