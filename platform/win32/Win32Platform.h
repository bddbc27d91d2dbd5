#pragma once
// The window system on Win32: a fixed top-level window whose client area is covered by the picture
// box, a child window with the standard sunken edge.

#include <optional>
#include <vector>

#include "Platform.h"
#include "PointerTranslator.h"
#include "win32/FramePictures.h"
#include "win32/Win32Handles.h"

namespace platform::win32 {

// Sleeps of a millisecond, so the frame delay's waits keep their length, for as long as the
// platform lives.
struct FineTimer {
    FineTimer();
    ~FineTimer();
    FineTimer(const FineTimer&) = delete;
    FineTimer& operator=(const FineTimer&) = delete;
};

// COM on this thread, for the imaging component.
struct ComApartment {
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
};

// A registered window class, unregistered with the platform.
struct WindowClass {
    WindowClass(const wchar_t* name, UINT style, WNDPROC procedure, HICON icon = nullptr);
    ~WindowClass();
    WindowClass(const WindowClass&) = delete;
    WindowClass& operator=(const WindowClass&) = delete;
    const wchar_t* name;
};

class Win32Platform final : public Platform {
public:
    explicit Win32Platform(const FormDescription& description);

    void run(FormEvents& form) override;
    PictureRef imageHolderPicture(int holderNumber) override;
    Outcome showInPicture1(PictureRef picture) override;
    void doEvents() override;
    Outcome clearFormDrawing() override;
    [[noreturn]] void endProcess() override;
    [[noreturn]] void raiseRuntimeError(std::string_view message) override;

private:
    template <LRESULT (Win32Platform::*handle)(HWND, UINT, WPARAM, LPARAM)>
    static LRESULT CALLBACK route(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onFormMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onPictureMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WindowHandle makeForm(std::string_view caption);
    WindowHandle makePicture1();
    void paint(HWND window);
    bool pictureCoversInnerArea() const;
    void typeCharacter(WPARAM utf16);
    bool onPointerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool onButtonMessage(UINT message, LPARAM position);

    FineTimer timer_;
    ComApartment com_;
    WindowClass formClass_;
    WindowClass pictureClass_;
    // Made in run(), with the form it reports to; it outlives the windows, whose destruction may
    // still report a lost capture.
    std::optional<PointerTranslator> pointer_;
    WindowHandle form1_;
    WindowHandle picture1_;
    std::vector<std::shared_ptr<const PixelPicture>> holders_;
    std::shared_ptr<const PixelPicture> shown_;
    FormEvents* form_ = nullptr;
    bool activated_ = false;
};

}  // namespace platform::win32
