#pragma once
// The viewer's one window: its state, its frame store, the start-up and endless frame loop that its
// Activate handler runs, the per-frame wait, and the input handlers of its picture box.

#include <array>
#include <cstdint>

#include "Platform.h"
#include "StepWait.h"

namespace viewer {

inline constexpr int frameCount = 24;

class Form1 final : public platform::FormEvents {
public:
    Form1(platform::Platform& platform, StepWait& wait) : platform_(platform), wait_(wait) {}

    // The viewer's whole running state, read and written by the loop and the handlers alike.
    // Plain numbers starting at 0: an unset value behaves exactly as 0 in everything done with it.
    float k = 0;          // delay count of FrameDelay
    std::int16_t l = 0;   // index of the frame shown
    std::int16_t m = 0;   // 1 while running backward
    std::int16_t mm = 0;  // 1 after a run forward command
    std::int16_t n = 0;   // run word (1 run, 0 halted) or the command waiting for the next pass
    std::int16_t m1 = 0;  // m, mm and n as they were when mouse mode 1 was entered
    std::int16_t mm1 = 0;
    std::int16_t n1 = 0;
    std::int16_t nm = 0;  // mouse mode: 0 speed by position, 1 stepping by vertical motion
    float yyy = 0;        // the pointer's Y at the last move in mouse mode 1

    // Start-up, then the frame loop, for the rest of the process's life.
    [[noreturn]] void Form_Activate() override;
    // Fills the frame store, shows frame 0 and sets up a forward run at the start count.
    void startUp();
    // One pass of the frame loop: apply the waiting command, move, show, wait.
    void framePass();

    void Picture1_Click() override;
    void Picture1_DblClick() override;
    void Picture1_KeyPress(std::int16_t& KeyAscii) override;
    void Picture1_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) override;

    // The frame store, for those who check what start-up put in it.
    const platform::PictureRef& frame(int index) const;

private:
    void FrameDelay();
    void show(const platform::PictureRef& picture);
    void endViewer();  // does not return: the process ends

    platform::Platform& platform_;
    StepWait& wait_;
    std::array<platform::PictureRef, frameCount> frames;
};

// Count steps of one FrameDelay: floor(k) + 1 for k of 0 or more, none for a negative k, one for
// NaN; a k too large for the count gives the widest count.
std::uint64_t countSteps(float k);

}  // namespace viewer
