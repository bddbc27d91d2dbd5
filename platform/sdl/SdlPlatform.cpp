#include "sdl/SdlPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "PictureBoxLayout.h"
#include "sdl/KeyCodes.h"
#include "sdl/X11Window.h"

namespace platform {

std::unique_ptr<Platform> createPlatform(const FormDescription& description) {
    return std::make_unique<sdl::SdlPlatform>(description);
}

}  // namespace platform

namespace platform::sdl {
namespace {

namespace lay = platform::layout;

struct Colour {
    Uint8 r, g, b;
};
// The desktop's classic 3-D colours: the picture box's background and the two tones of each side of
// its sunken edge.
constexpr Colour buttonFace{240, 240, 240};
constexpr Colour shadow{160, 160, 160};
constexpr Colour darkShadow{105, 105, 105};
constexpr Colour highlight{255, 255, 255};
constexpr Colour light{227, 227, 227};

// Mouse buttons and shift keys as the handlers' Button and Shift arguments count them.
std::int16_t buttonBits(Uint32 sdlButtons) {
    return static_cast<std::int16_t>(((sdlButtons & SDL_BUTTON_LMASK) ? 1 : 0) |
                                     ((sdlButtons & SDL_BUTTON_RMASK) ? 2 : 0) |
                                     ((sdlButtons & SDL_BUTTON_MMASK) ? 4 : 0));
}
std::int16_t shiftBits(SDL_Keymod mod) {
    return static_cast<std::int16_t>(((mod & KMOD_SHIFT) ? 1 : 0) | ((mod & KMOD_CTRL) ? 2 : 0) |
                                     ((mod & KMOD_ALT) ? 4 : 0));
}

WindowHandle makeWindow(std::string_view caption) {
    WindowHandle window(SDL_CreateWindow(std::string(caption).c_str(), SDL_WINDOWPOS_UNDEFINED,
                                         SDL_WINDOWPOS_UNDEFINED, lay::clientWidth,
                                         lay::clientHeight, SDL_WINDOW_HIDDEN));
    if (!window) throw sdlFailure("SDL_CreateWindow");
    endOnLostDisplay(window.get());
    return window;
}

// Fills an area of the window's surface with a solid colour.
bool fill(SDL_Surface* surface, const SDL_Rect* area, Colour c) {
    return SDL_FillRect(surface, area, SDL_MapRGB(surface->format, c.r, c.g, c.b)) == 0;
}

}  // namespace

VideoSubsystem::VideoSubsystem() {
    // Frames are copied unscaled into the window's own surface, which goes to the X server as it
    // is. By default SDL would put an OpenGL renderer behind that surface: on a software GL (Xvfb's
    // llvmpipe) that costs eight times the CPU and twice the memory, and adds half a second to
    // start-up.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Behave as an ordinary desktop window: let the screen saver and the compositor be.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // Only a desktop's window system will do: SDL would otherwise fall back to drawing off screen,
    // and the viewer would wait for ever for a window that nobody can see.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("no display to open the window on (SDL_Init: ") +
                                 SDL_GetError() + ")");
}

VideoSubsystem::~VideoSubsystem() { SDL_Quit(); }

SdlPlatform::SdlPlatform(const FormDescription& description)
    : window_(makeWindow(description.caption)),
      holders_(decodeImageHolders(description.imageHolderJpegs)) {
    windowSurface();
    // Before the window is mapped, so the window manager decorates it this way from the start.
    restrictDecorations(window_.get());
}

void SdlPlatform::run(FormEvents& form) {
    form_ = &form;
    SDL_ShowWindow(window_.get());
    SDL_RaiseWindow(window_.get());
    SDL_StartTextInput();
    paint();
    // Until the window first becomes active, only the platform's own loop runs.
    SDL_Event event;
    for (;;) {
        if (!SDL_WaitEvent(&event)) throw sdlFailure("SDL_WaitEvent");
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            break;
        dispatch(event);
    }
    form.Form_Activate();
}

PictureRef SdlPlatform::imageHolderPicture(int holderNumber) {
    return holders_.at(static_cast<std::size_t>(holderNumber - 1));
}

Outcome SdlPlatform::showInPicture1(PictureRef picture) {
    auto frame = std::dynamic_pointer_cast<const FramePicture>(std::move(picture));
    if (!frame) return {"the picture was not made by this window system"};
    // Showing the picture already on show again changes nothing on screen.
    if (frame != shown_) needsPaint_ = true;
    shown_ = std::move(frame);
    return {};
}

void SdlPlatform::doEvents() {
    if (needsPaint_) paint();
    SDL_Event event;
    while (SDL_PollEvent(&event)) dispatch(event);
}

Outcome SdlPlatform::clearFormDrawing() {
    // The window's own drawing lies wholly under the picture box; clearing it resets the window's
    // surface, over which the box is painted again at the next paint.
    needsPaint_ = true;
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface) return {std::string("SDL_GetWindowSurface failed: ") + SDL_GetError()};
    if (!fill(surface, nullptr, buttonFace))
        return {std::string("SDL_FillRect failed: ") + SDL_GetError()};
    return {};
}

void SdlPlatform::endProcess() {
    std::fflush(nullptr);
    std::_Exit(0);
}

void SdlPlatform::raiseRuntimeError(std::string_view message) {
    std::fprintf(stderr, "h8viewer: run-time error: %.*s\n", static_cast<int>(message.size()),
                 message.data());
    std::fflush(nullptr);
    std::_Exit(1);
}

SDL_Surface* SdlPlatform::windowSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (!surface) throw sdlFailure("SDL_GetWindowSurface");
    return surface;
}

void SdlPlatform::paint() {
    needsPaint_ = false;
    SDL_Surface* surface = windowSurface();
    paintBorder(surface);
    const SDL_Rect visibleInner{lay::innerLeft, lay::innerTop, lay::innerWidth,
                                lay::innerVisibleHeight};
    if (!shown_ || shown_->width() < visibleInner.w || shown_->height() < visibleInner.h) {
        if (!fill(surface, &visibleInner, buttonFace))
            raiseRuntimeError(std::string("SDL_FillRect failed: ") + SDL_GetError());
    }
    if (shown_) {
        // Natural size from the inner area's top-left pixel, clipped to what the window shows of
        // it.
        SDL_Rect source{0, 0, std::min(shown_->width(), visibleInner.w),
                        std::min(shown_->height(), visibleInner.h)};
        SDL_Rect target{visibleInner.x, visibleInner.y, source.w, source.h};
        if (SDL_BlitSurface(shown_->surface(), &source, surface, &target) != 0)
            raiseRuntimeError(std::string("SDL_BlitSurface failed: ") + SDL_GetError());
    }
    if (SDL_UpdateWindowSurface(window_.get()) != 0)
        raiseRuntimeError(std::string("SDL_UpdateWindowSurface failed: ") + SDL_GetError());
}

void SdlPlatform::paintBorder(SDL_Surface* surface) {
    const int right = lay::pictureBoxWidth - 1;
    const int bottom = lay::clientHeight - 1;  // the box's bottom edge lies below the window
    // Each edge is a straight line one pixel wide, ends included.
    auto line = [&](Colour c, int x1, int y1, int x2, int y2) {
        const SDL_Rect pixels{x1, y1, x2 - x1 + 1, y2 - y1 + 1};
        if (!fill(surface, &pixels, c))
            raiseRuntimeError(std::string("SDL_FillRect failed: ") + SDL_GetError());
    };
    line(shadow, 0, 0, right - 1, 0);
    line(shadow, 0, 1, 0, bottom);
    line(highlight, right, 0, right, bottom);
    line(darkShadow, 1, 1, right - 2, 1);
    line(darkShadow, 1, 2, 1, bottom);
    line(light, right - 1, 1, right - 1, bottom);
}

void SdlPlatform::dispatch(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested();
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested();
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) needsPaint_ = true;
            break;
        case SDL_KEYDOWN:
            if (auto code = controlCode(event.key.keysym)) typeCode(*code);
            break;
        case SDL_TEXTINPUT:
            for (std::int16_t code : textCodes(event.text.text)) typeCode(code);
            break;
        case SDL_MOUSEMOTION:
            onMotion(event.motion);
            break;
        case SDL_MOUSEBUTTONDOWN:
            onButtonDown(event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            onButtonUp(event.button);
            break;
        default:
            break;
    }
}

void SdlPlatform::typeCode(std::int16_t code) {
    std::int16_t keyAscii = code;
    form_->Picture1_KeyPress(keyAscii);
}

void SdlPlatform::onMotion(const SDL_MouseMotionEvent& motion) {
    if (heldInside_ == 0 && !lay::overVisibleInnerArea(motion.x, motion.y)) return;
    form_->Picture1_MouseMove(buttonBits(motion.state), shiftBits(SDL_GetModState()),
                              lay::scaleX(motion.x - lay::innerLeft),
                              lay::scaleY(motion.y - lay::innerTop));
}

void SdlPlatform::onButtonDown(const SDL_MouseButtonEvent& button) {
    if (!lay::overVisibleInnerArea(button.x, button.y)) return;
    heldInside_ |= SDL_BUTTON(button.button);
    // The second press of a double click is the double click; its release makes no click.
    if (button.clicks % 2 == 0) {
        pressedButton_ = 0;
        form_->Picture1_DblClick();
        return;
    }
    pressedButton_ = button.button;
}

void SdlPlatform::onButtonUp(const SDL_MouseButtonEvent& button) {
    heldInside_ &= ~SDL_BUTTON(button.button);
    if (button.button != pressedButton_) return;
    pressedButton_ = 0;
    if (lay::overVisibleInnerArea(button.x, button.y)) form_->Picture1_Click();
}

}  // namespace platform::sdl
