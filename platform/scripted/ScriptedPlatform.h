#pragma once
// A platform with no window: the test lays down, pump by pump, the events that each doEvents()
// delivers, and reads back what the viewer asked of the platform. Ending the process and run-time
// errors become exceptions, so a test can watch the viewer end.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform.h"

namespace platform::scripted {

// One input event, as the toolkit would deliver it to a handler of Picture1.
struct Event {
    enum class Kind { Click, DblClick, KeyPress, MouseMove };
    Kind kind;
    std::int16_t keyAscii = 0;
    float x = 0;
    float y = 0;

    static Event click() { return {Kind::Click}; }
    static Event dblClick() { return {Kind::DblClick}; }
    static Event key(int code) { return {Kind::KeyPress, static_cast<std::int16_t>(code)}; }
    static Event move(float x, float y) { return {Kind::MouseMove, 0, x, y}; }
};

// The picture of one image holder; the test tells pictures apart by the holder's number.
struct ScriptedPicture : Picture {
    explicit ScriptedPicture(int holder) : holderNumber(holder) {}
    int holderNumber;
};

// Thrown where a real platform would end the process.
struct ProcessEnded {};
// Thrown for the run-time error that a real platform reports before it ends the process.
struct RuntimeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Thrown by doEvents() once the script has run out, when the test asked to stop there.
struct ScriptFinished {};

class ScriptedPlatform final : public Platform {
public:
    explicit ScriptedPlatform(int imageHolders = 24);

    // The handlers that events go to; run() attaches its form itself.
    void attach(FormEvents& form) { form_ = &form; }
    // Events for the next pumps: the first call's events go to the next doEvents() not yet
    // scripted.
    void queuePump(std::vector<Event> events);
    // Lets `count` more pumps deliver nothing.
    void queueEmptyPumps(int count);
    // After the scripted pumps are used up, the next doEvents() throws ScriptFinished.
    void stopWhenScriptEnds(bool stop = true) { stopAtEnd_ = stop; }
    // Called at the start of every doEvents(), with the pump's number counted from 1.
    void onPump(std::function<void(int)> observer) { observer_ = std::move(observer); }
    // Makes the next showInPicture1() or clearFormDrawing() report a failure.
    void failNextShow() { failShow_ = true; }
    void failNextClear() { failClear_ = true; }

    // What the viewer did, in order: "picture 3", "show 3", "pump", "clear", "end".
    const std::vector<std::string>& log() const { return log_; }
    int pumps() const { return pumps_; }
    // Holder number of the picture shown last, 0 before any.
    int shownHolder() const { return shownHolder_; }
    // Holder numbers of all pictures shown, in order.
    const std::vector<int>& shownHolders() const { return shown_; }
    // Empties the log and the list of pictures shown, keeping their memory, so that a long run's
    // records do not grow without end.
    void forgetRecords() {
        log_.clear();
        shown_.clear();
    }

    void run(FormEvents& form) override;
    PictureRef imageHolderPicture(int holderNumber) override;
    Outcome showInPicture1(PictureRef picture) override;
    void doEvents() override;
    Outcome clearFormDrawing() override;
    [[noreturn]] void endProcess() override;
    [[noreturn]] void raiseRuntimeError(std::string_view message) override;

private:
    void deliver(const Event& event);

    std::vector<PictureRef> holders_;
    std::deque<std::vector<Event>> script_;
    FormEvents* form_ = nullptr;
    std::function<void(int)> observer_;
    std::vector<std::string> log_;
    std::vector<int> shown_;
    int pumps_ = 0;
    int shownHolder_ = 0;
    bool stopAtEnd_ = false;
    bool failShow_ = false;
    bool failClear_ = false;
};

}  // namespace platform::scripted
