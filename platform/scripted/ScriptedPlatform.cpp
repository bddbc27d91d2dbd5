/*
 * Plays back a queued script of input events, one batch per doEvents(), into the attached form's
 * Picture1 handlers, and records each request the viewer makes as a log line. Holders are numbered
 * from 1. A failure of show or clear is armed for one call and disarms once reported. endProcess
 * and raiseRuntimeError log and then throw instead of returning.
 */
#include "scripted/ScriptedPlatform.h"

namespace platform::scripted {

ScriptedPlatform::ScriptedPlatform(int imageHolders) {
    for (int i = 1; i <= imageHolders; ++i)
        holders_.push_back(std::make_shared<ScriptedPicture>(i));
}

void ScriptedPlatform::queuePump(std::vector<Event> events) {
    script_.push_back(std::move(events));
}

void ScriptedPlatform::queueEmptyPumps(int count) {
    for (int i = 0; i < count; ++i) script_.emplace_back();
}

void ScriptedPlatform::run(FormEvents& form) {
    form_ = &form;
    form.Form_Activate();
}

PictureRef ScriptedPlatform::imageHolderPicture(int holderNumber) {
    log_.push_back("picture " + std::to_string(holderNumber));
    // at() throws std::out_of_range for a number outside 1..imageHolders, after the request is
    // already logged.
    return holders_.at(static_cast<std::size_t>(holderNumber - 1));
}

Outcome ScriptedPlatform::showInPicture1(PictureRef picture) {
    const auto* scripted = dynamic_cast<const ScriptedPicture*>(picture.get());
    // A picture not made here is logged and recorded as holder 0.
    const int holder = scripted ? scripted->holderNumber : 0;
    log_.push_back("show " + std::to_string(holder));
    if (failShow_) {
        failShow_ = false;
        return {"the picture box refused the picture"};
    }
    // A refused show leaves the last shown holder and the list of shown holders as they were.
    shownHolder_ = holder;
    shown_.push_back(holder);
    return {};
}

void ScriptedPlatform::doEvents() {
    ++pumps_;
    log_.push_back("pump");
    // The observer runs before the script is checked, so it also sees the pump that throws
    // ScriptFinished.
    if (observer_) observer_(pumps_);
    if (script_.empty()) {
        if (stopAtEnd_) throw ScriptFinished{};
        return;
    }
    // The batch leaves the queue before delivery, so a handler that calls doEvents() again gets
    // the next batch, not this one again.
    const std::vector<Event> events = std::move(script_.front());
    script_.pop_front();
    for (const Event& event : events) deliver(event);
}

void ScriptedPlatform::deliver(const Event& event) {
    if (!form_) throw std::logic_error("events delivered before run()");
    switch (event.kind) {
        case Event::Kind::Click:
            form_->Picture1_Click();
            break;
        case Event::Kind::DblClick:
            form_->Picture1_DblClick();
            break;
        case Event::Kind::KeyPress: {
            std::int16_t code = event.keyAscii;
            form_->Picture1_KeyPress(code);
            // The handler gets the code by reference; a handler that changes it makes the script
            // fail here.
            if (code != event.keyAscii) throw std::logic_error("KeyPress changed the key code");
            break;
        }
        case Event::Kind::MouseMove:
            // Buttons and shift are always 0 in scripted moves.
            form_->Picture1_MouseMove(0, 0, event.x, event.y);
            break;
    }
}

Outcome ScriptedPlatform::clearFormDrawing() {
    log_.push_back("clear");
    if (failClear_) {
        failClear_ = false;
        return {"the window refused to clear"};
    }
    return {};
}

void ScriptedPlatform::endProcess() {
    log_.push_back("end");
    throw ProcessEnded{};
}

void ScriptedPlatform::raiseRuntimeError(std::string_view message) {
    log_.push_back("error");
    throw RuntimeError(std::string(message));
}

}  // namespace platform::scripted
