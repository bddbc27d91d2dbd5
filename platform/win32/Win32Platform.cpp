#include "win32/Win32Platform.h"

#include <windowsx.h>

#include <cstdio>

#include "PictureBoxLayout.h"

namespace platform {

std::unique_ptr<Platform> createPlatform(const FormDescription& description) {
    try {
        return std::make_unique<win32::Win32Platform>(description);
    } catch (const std::exception& error) {
        // A windowed program has no console to print to: the user learns why it would not start
        // here.
        MessageBoxW(nullptr, win32::widen(error.what()).c_str(), L"h8viewer", MB_OK | MB_ICONERROR);
        throw;
    }
}

}  // namespace platform

namespace platform::win32 {
namespace {

namespace lay = platform::layout;

// The caption bar holds the caption alone: no system menu, so no icon and no close, minimise or
// maximise button; no thick frame, so no resizing.
constexpr DWORD formStyle = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
constexpr DWORD pictureStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD pictureExStyle = WS_EX_CLIENTEDGE;  // the sunken 2-px edge

HINSTANCE instance() { return GetModuleHandleW(nullptr); }

// Mouse buttons and shift keys as the handlers' Button and Shift arguments count them.
std::int16_t buttonBits(WPARAM keys) {
    return static_cast<std::int16_t>(((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) |
                                     ((keys & MK_MBUTTON) ? 4 : 0));
}
std::int16_t shiftBits(WPARAM keys) {
    return static_cast<std::int16_t>(((keys & MK_SHIFT) ? 1 : 0) | ((keys & MK_CONTROL) ? 2 : 0) |
                                     (GetKeyState(VK_MENU) < 0 ? 4 : 0));
}

// Picture1's client area is its inner area: the form's client pixels are offset by the border.
int formX(LPARAM position) { return GET_X_LPARAM(position) + lay::innerLeft; }
int formY(LPARAM position) { return GET_Y_LPARAM(position) + lay::innerTop; }

// The buttons that click, by the messages that report them.
struct ButtonMessages {
    UINT down, doubleClick, up;
    MouseButton button;
};
constexpr ButtonMessages buttonMessages[] = {
    {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP, MouseButton::left},
    {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONUP, MouseButton::right},
    {WM_MBUTTONDOWN, WM_MBUTTONDBLCLK, WM_MBUTTONUP, MouseButton::middle},
};

}  // namespace

FineTimer::FineTimer() {
    if (timeBeginPeriod(1) != TIMERR_NOERROR) throw std::runtime_error("timeBeginPeriod(1) failed");
}
FineTimer::~FineTimer() { timeEndPeriod(1); }

ComApartment::ComApartment() {
    const HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(result)) throw std::runtime_error(hresultText("CoInitializeEx", result));
}
ComApartment::~ComApartment() { CoUninitialize(); }

WindowClass::WindowClass(const wchar_t* className, UINT style, WNDPROC procedure, HICON icon)
    : name(className) {
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.style = style;
    description.lpfnWndProc = procedure;
    description.hInstance = instance();
    description.hIcon = icon;
    description.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    description.lpszClassName = className;
    if (RegisterClassExW(&description) == 0) throw win32Failure("RegisterClassExW");
}
WindowClass::~WindowClass() { UnregisterClassW(name, instance()); }

Win32Platform::Win32Platform(const FormDescription& description)
    // The program's icon stands for the window in the task bar and the task switcher; the caption
    // bar, having no window menu, shows none.
    : formClass_(L"H8ViewerForm", 0, &route<&Win32Platform::onFormMessage>,
                 LoadIconW(instance(), MAKEINTRESOURCEW(1))),
      pictureClass_(L"H8ViewerPicture", CS_DBLCLKS, &route<&Win32Platform::onPictureMessage>),
      form1_(makeForm(description.caption)),
      picture1_(makePicture1()) {
    holders_ = decodeImageHolders(description.imageHolderJpegs);
}

WindowHandle Win32Platform::makeForm(std::string_view caption) {
    RECT frame{0, 0, lay::clientWidth, lay::clientHeight};
    if (!AdjustWindowRectEx(&frame, formStyle, FALSE, 0)) throw win32Failure("AdjustWindowRectEx");
    WindowHandle window(CreateWindowExW(
        0, formClass_.name, widen(caption).c_str(), formStyle, CW_USEDEFAULT, CW_USEDEFAULT,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance(), this));
    if (!window) throw win32Failure("CreateWindowExW for Form1");
    return window;
}

WindowHandle Win32Platform::makePicture1() {
    WindowHandle window(CreateWindowExW(pictureExStyle, pictureClass_.name, L"", pictureStyle, 0, 0,
                                        lay::pictureBoxWidth, lay::pictureBoxHeight, form1_.get(),
                                        nullptr, instance(), this));
    if (!window) throw win32Failure("CreateWindowExW for Picture1");
    return window;
}

void Win32Platform::run(FormEvents& form) {
    form_ = &form;
    // Windows decides double clicks itself, with the user's settings (the class asks for them).
    pointer_.emplace(form, DoubleClickRule::decidedBySystem());
    ShowWindow(form1_.get(), SW_SHOWNORMAL);
    // Until the window first becomes active, only the platform's own loop runs.
    MSG message;
    while (!activated_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) throw win32Failure("GetMessageW");
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    form.Form_Activate();
}

PictureRef Win32Platform::imageHolderPicture(int holderNumber) {
    return holders_.at(static_cast<std::size_t>(holderNumber - 1));
}

Outcome Win32Platform::showInPicture1(PictureRef picture) {
    auto pixels = std::dynamic_pointer_cast<const PixelPicture>(std::move(picture));
    if (!pixels) return {"the picture was not made by this window system"};
    // Showing the picture already on show again changes nothing on screen.
    if (pixels != shown_ && !InvalidateRect(picture1_.get(), nullptr, FALSE))
        return {lastErrorText("InvalidateRect")};
    shown_ = std::move(pixels);
    return {};
}

void Win32Platform::doEvents() {
    // Paint a newly shown picture before anything else, so it is on screen when the pump returns.
    if (!UpdateWindow(picture1_.get())) raiseRuntimeError(lastErrorText("UpdateWindow"));
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

Outcome Win32Platform::clearFormDrawing() {
    // The window's own surface lies wholly under the picture box; clearing it paints its background
    // again, around the box.
    if (!RedrawWindow(form1_.get(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ERASENOW))
        return {lastErrorText("RedrawWindow")};
    return {};
}

void Win32Platform::endProcess() {
    std::fflush(nullptr);
    ExitProcess(0);
}

void Win32Platform::raiseRuntimeError(std::string_view message) {
    const std::string text = "run-time error: " + std::string(message);
    std::fprintf(stderr, "h8viewer: %s\n", text.c_str());
    std::fflush(nullptr);
    MessageBoxW(form1_.get(), widen(text).c_str(), L"h8viewer", MB_OK | MB_ICONERROR);
    ExitProcess(1);
}

template <LRESULT (Win32Platform::*handle)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK Win32Platform::route(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    // Messages that come before WM_NCCREATE find no platform yet.
    auto* self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return (self->*handle)(window, message, wParam, lParam);
}

LRESULT Win32Platform::onFormMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) activated_ = true;
            break;
        case WM_SETFOCUS:
            // The picture box is the only control that takes the focus.
            SetFocus(picture1_.get());
            return 0;
        case WM_CLOSE:
            closeRequested();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Platform::onPictureMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // A frame covers the whole inner area: erasing first would only make it flicker.
            if (pictureCoversInnerArea()) return 1;
            break;
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_CHAR:
            typeCharacter(wParam);
            return 0;
        default:
            // Before run() there is no form to report to.
            if (pointer_ && onPointerMessage(window, message, wParam, lParam)) return 0;
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The pointer's messages to Picture1, fed to the translator; false for any other message.
bool Win32Platform::onPointerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            pointer_->move(formX(lParam), formY(lParam), buttonBits(wParam), shiftBits(wParam));
            return true;
        case WM_CAPTURECHANGED:
            // Another window took the pointer: the held buttons' releases will not come here.
            if (reinterpret_cast<HWND>(lParam) != window) pointer_->captureLost();
            return true;
        default:
            return onButtonMessage(message, lParam);
    }
}

bool Win32Platform::pictureCoversInnerArea() const {
    return shown_ && shown_->width() >= lay::innerWidth &&
           shown_->height() >= lay::innerVisibleHeight;
}

void Win32Platform::paint(HWND window) {
    PAINTSTRUCT paintState;
    const HDC dc = BeginPaint(window, &paintState);
    if (!dc) raiseRuntimeError(lastErrorText("BeginPaint"));
    // Natural size from the inner area's top-left pixel; the window clips it to what it shows.
    const bool drawn =
        !shown_ || SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(shown_->width()),
                                     static_cast<DWORD>(shown_->height()), 0, 0, 0,
                                     static_cast<UINT>(shown_->height()), shown_->pixels(),
                                     &shown_->format(), DIB_RGB_COLORS) != 0;
    const std::string failure = drawn ? "" : lastErrorText("SetDIBitsToDevice");
    EndPaint(window, &paintState);
    if (!drawn) raiseRuntimeError(failure);
}

void Win32Platform::typeCharacter(WPARAM utf16) {
    // Each half of a surrogate pair comes alone; a character beyond 16 bits has no code.
    if (utf16 >= 0xD800 && utf16 <= 0xDFFF) return;
    // Codes above 0x7FFF reach the handler as the same 16 bits, negative.
    std::int16_t keyAscii = static_cast<std::int16_t>(static_cast<std::uint16_t>(utf16));
    form_->Picture1_KeyPress(keyAscii);
}

// A press, double-click press or release of a button that clicks; false for any other message.
bool Win32Platform::onButtonMessage(UINT message, LPARAM position) {
    for (const ButtonMessages& m : buttonMessages) {
        if (message != m.down && message != m.doubleClick && message != m.up) continue;
        const bool wasCapturing = pointer_->capturing();
        if (message == m.up) {
            pointer_->release(m.button, formX(position), formY(position));
        } else {
            pointer_->press(m.button, formX(position), formY(position),
                            std::chrono::milliseconds(GetMessageTime()), message == m.doubleClick);
        }
        // Moves go on reaching the box while a button pressed over it is held, wherever the
        // pointer goes.
        if (!wasCapturing && pointer_->capturing()) SetCapture(picture1_.get());
        if (wasCapturing && !pointer_->capturing()) ReleaseCapture();
        return true;
    }
    return false;
}

}  // namespace platform::win32
