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
                                         SDL_WINDOWPOS_UNDEFINED, lay::clientWidth, lay::clientHeight,
                                         SDL_WINDOW_HIDDEN));
    if (!window) throw sdlFailure("SDL_CreateWindow");
    endOnLostDisplay(window.get());
    return window;
}

RendererHandle makeRenderer(SDL_Window* window) {
    RendererHandle renderer(SDL_CreateRenderer(window, -1, 0));
    if (!renderer) throw sdlFailure("SDL_CreateRenderer");
    return renderer;
}

}  // namespace

VideoSubsystem::VideoSubsystem() {
    // The frame delay alone paces the animation: presenting must never wait for the display's refresh.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Copying whole frames unscaled is what the CPU renderer does best, and it needs no GPU under X.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // Behave as an ordinary desktop window: let the screen saver and the compositor be.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw sdlFailure("SDL_Init");
}

VideoSubsystem::~VideoSubsystem() { SDL_Quit(); }

SdlPlatform::SdlPlatform(const FormDescription& description)
    : window_(makeWindow(description.caption)), renderer_(makeRenderer(window_.get())) {
    holders_ = decodeImageHolders(renderer_.get(), description.imageHolderJpegs);
    // Before the window is mapped, so the window manager decorates it this way from the start, and after
    // the renderer is made, which writes SDL's own decoration hints.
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
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) break;
        dispatch(event);
    }
    form.Form_Activate();
}

PictureRef SdlPlatform::imageHolderPicture(int holderNumber) {
    return holders_.at(static_cast<std::size_t>(holderNumber - 1));
}

Outcome SdlPlatform::showInPicture1(PictureRef picture) {
    auto texture = std::dynamic_pointer_cast<const TexturePicture>(std::move(picture));
    if (!texture) return {"the picture was not made by this window system"};
    // Showing the picture already on show again changes nothing on screen.
    if (texture != shown_) needsPaint_ = true;
    shown_ = std::move(texture);
    return {};
}

void SdlPlatform::doEvents() {
    if (needsPaint_) paint();
    SDL_Event event;
    while (SDL_PollEvent(&event)) dispatch(event);
}

Outcome SdlPlatform::clearFormDrawing() {
    // The window's own surface lies wholly under the picture box; clearing it resets the back buffer,
    // over which the box is painted again at the next paint.
    needsPaint_ = true;
    if (SDL_SetRenderDrawColor(renderer_.get(), buttonFace.r, buttonFace.g, buttonFace.b, 255) != 0 ||
        SDL_RenderClear(renderer_.get()) != 0)
        return {std::string("SDL_RenderClear failed: ") + SDL_GetError()};
    return {};
}

void SdlPlatform::endProcess() {
    std::fflush(nullptr);
    std::_Exit(0);
}

void SdlPlatform::raiseRuntimeError(std::string_view message) {
    std::fprintf(stderr, "h8viewer: run-time error: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(nullptr);
    std::_Exit(1);
}

void SdlPlatform::paint() {
    needsPaint_ = false;
    SDL_Renderer* renderer = renderer_.get();
    paintBorder();
    const SDL_Rect visibleInner{lay::innerLeft, lay::innerTop, lay::innerWidth, lay::innerVisibleHeight};
    if (!shown_ || shown_->width() < visibleInner.w || shown_->height() < visibleInner.h) {
        SDL_SetRenderDrawColor(renderer, buttonFace.r, buttonFace.g, buttonFace.b, 255);
        SDL_RenderFillRect(renderer, &visibleInner);
    }
    if (shown_) {
        // Natural size from the inner area's top-left pixel, clipped to what the window shows of it.
        const SDL_Rect source{0, 0, std::min(shown_->width(), visibleInner.w),
                              std::min(shown_->height(), visibleInner.h)};
        const SDL_Rect target{visibleInner.x, visibleInner.y, source.w, source.h};
        if (SDL_RenderCopy(renderer, shown_->texture(), &source, &target) != 0)
            raiseRuntimeError(std::string("SDL_RenderCopy failed: ") + SDL_GetError());
    }
    SDL_RenderPresent(renderer);
}

void SdlPlatform::paintBorder() {
    SDL_Renderer* renderer = renderer_.get();
    const int right = lay::pictureBoxWidth - 1;
    const int bottom = lay::clientHeight - 1;  // the box's bottom edge lies below the window
    auto line = [renderer](Colour c, int x1, int y1, int x2, int y2) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
        SDL_RenderDrawLine(renderer, x1, y1, x2, y2);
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
                              lay::scaleX(motion.x - lay::innerLeft), lay::scaleY(motion.y - lay::innerTop));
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

void SdlPlatform::closeRequested() {
    // A close request from the desktop ends the viewer the way its own commands do, so that it never
    // holds up a logout.
    const Outcome cleared = clearFormDrawing();
    if (!cleared.ok()) raiseRuntimeError(cleared.failure);
    endProcess();
}

}  // namespace platform::sdl
