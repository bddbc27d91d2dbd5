#pragma once
// The window system on X11, straight on Xlib: one fixed top-level window whose whole client area is
// the picture box, with the frames shown from MIT-SHM.

#include <optional>
#include <vector>

#include "Platform.h"
#include "PointerTranslator.h"
#include "x11/FramePictures.h"
#include "x11/X11Connection.h"
#include "x11/X11Window.h"

namespace platform::x11 {

class X11Platform final : public Platform {
public:
    explicit X11Platform(const FormDescription& description);
    ~X11Platform() override;
    X11Platform(const X11Platform&) = delete;
    X11Platform& operator=(const X11Platform&) = delete;

    void run(FormEvents& form) override;
    PictureRef imageHolderPicture(int holderNumber) override;
    Outcome showInPicture1(PictureRef picture) override;
    void doEvents() override;
    Outcome clearFormDrawing() override;
    [[noreturn]] void endProcess() override;
    [[noreturn]] void raiseRuntimeError(std::string_view message) override;

private:
    Display* display() const { return display_.get(); }
    void drainEvents();
    void waitForEvents();
    void dispatch(XEvent& event);
    void onButton(const XButtonEvent& button);
    void damage(const Area& area);
    void paintIfNeeded();
    void paintMargin();
    void paintBorder();
    void paintPicture();
    std::vector<Area> areasToSend(int width, int height) const;
    void awaitServer(int mostInFlight);
    void takeFocus();

    DisplayHandle display_;
    int completionEvent_ = -1;  // MIT-SHM's event for a finished put
    Window window_;
    WindowAtoms atoms_;
    GC gc_;
    std::optional<ImageHolderDecoding> decoding_;  // until the window is shown
    std::vector<std::shared_ptr<const FramePicture>> holders_;
    std::shared_ptr<const FramePicture> shown_;
    // The picture whose pixels the inner area holds, to send only what differs from it when
    // another is shown.
    std::shared_ptr<const FramePicture> onScreen_;
    DoubleClickRule doubleClick_;
    std::optional<PointerTranslator> pointer_;
    FormEvents* form_ = nullptr;
    bool active_ = false;
    bool pictureBoxDamaged_ = true;  // the picture box must be painted again, all of it
    // What must be filled with the background again of the margin that lies beyond the picture
    // box when a desktop makes the window larger than its fixed size.
    std::vector<Area> marginDamage_;
    int putsInFlight_ = 0;  // pictures sent whose pixels the server has not yet read
};

}  // namespace platform::x11
