#pragma once
// The services the viewer asks of its window system. The viewer includes this header and no
// toolkit's; each implementation (X11, Win32, the scripted one for tests) lives in a folder of its
// own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// A decoded picture. Its image holder owns it; the frame store and the picture box share it by
// counted reference, so showing a picture never copies or decodes anything.
class Picture {
public:
    virtual ~Picture() = default;
};
using PictureRef = std::shared_ptr<const Picture>;

// Result of the two operations whose status the viewer tests. (Not "Status": Xlib defines that name
// as a macro.)
struct Outcome {
    std::string failure;  // empty on success; otherwise what went wrong, for the run-time error
    bool ok() const { return failure.empty(); }
};

// The handlers of the window and of its picture box. The platform calls them on its one thread:
// Form_Activate once, when the window first becomes active; the others only inside doEvents().
class FormEvents {
public:
    virtual ~FormEvents() = default;
    virtual void Form_Activate() = 0;
    virtual void Picture1_Click() = 0;
    virtual void Picture1_DblClick() = 0;
    virtual void Picture1_KeyPress(std::int16_t& KeyAscii) = 0;
    // X and Y in the picture box's own scale (see PictureBoxLayout.h); Button and Shift as the
    // toolkit reports them.
    virtual void Picture1_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y) = 0;
};

// What the window is made from: its caption and the stored JPEG of each image holder, Image1 first.
struct FormDescription {
    std::string_view caption;
    std::span<const std::span<const std::byte>> imageHolderJpegs;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Shows the window and calls form.Form_Activate() when the window first becomes active.
    // The viewer's Activate never returns, so neither does this, short of an error.
    virtual void run(FormEvents& form) = 0;

    // A counted reference to the picture of image holder `Image<holderNumber>`, numbered from 1.
    virtual PictureRef imageHolderPicture(int holderNumber) = 0;

    // Makes Picture1 show `picture`; it is on screen once the next doEvents() has run.
    virtual Outcome showInPicture1(PictureRef picture) = 0;

    // Runs the handler of every pending event to completion and returns; returns at once when
    // nothing is pending.
    virtual void doEvents() = 0;

    // Clears what has been drawn on the window itself (not on the picture box).
    virtual Outcome clearFormDrawing() = 0;

    // Ends the process at once; nothing after the call runs.
    [[noreturn]] virtual void endProcess() = 0;

    // Reports a run-time error that nothing in the viewer catches and ends the process.
    [[noreturn]] virtual void raiseRuntimeError(std::string_view message) = 0;

protected:
    // A close request from the desktop ends the viewer the way its own commands do, so that it
    // never holds up a logout.
    void closeRequested() {  // does not return: the process ends
        const Outcome cleared = clearFormDrawing();
        if (!cleared.ok()) raiseRuntimeError(cleared.failure);
        endProcess();
    }
};

// Made by whichever platform library the program links.
std::unique_ptr<Platform> createPlatform(const FormDescription& description);

}  // namespace platform
