#pragma once
// The window system on SDL2: one fixed window whose whole client area is the picture box.

#include <vector>

#include "Platform.h"
#include "sdl/FramePictures.h"
#include "sdl/SdlHandles.h"

namespace platform::sdl {

// SDL's video subsystem, up for as long as the platform lives.
struct VideoSubsystem {
    VideoSubsystem();
    ~VideoSubsystem();
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
};

class SdlPlatform final : public Platform {
public:
    explicit SdlPlatform(const FormDescription& description);

    void run(FormEvents& form) override;
    PictureRef imageHolderPicture(int holderNumber) override;
    Outcome showInPicture1(PictureRef picture) override;
    void doEvents() override;
    Outcome clearFormDrawing() override;
    [[noreturn]] void endProcess() override;
    [[noreturn]] void raiseRuntimeError(std::string_view message) override;

private:
    SDL_Surface* windowSurface();
    void paint();
    void paintBorder(SDL_Surface* surface);
    void dispatch(const SDL_Event& event);
    void onButtonDown(const SDL_MouseButtonEvent& button);
    void onButtonUp(const SDL_MouseButtonEvent& button);
    void onMotion(const SDL_MouseMotionEvent& motion);
    void typeCode(std::int16_t code);

    VideoSubsystem video_;
    WindowHandle window_;
    std::vector<std::shared_ptr<const FramePicture>> holders_;
    std::shared_ptr<const FramePicture> shown_;
    FormEvents* form_ = nullptr;
    bool needsPaint_ = true;
    // The mouse button pressed over the inner area, waiting for its release to make a click.
    Uint8 pressedButton_ = 0;
    // Buttons pressed over the inner area and still held: while any is, pointer moves are reported
    // wherever the pointer goes.
    Uint32 heldInside_ = 0;
};

}  // namespace platform::sdl
