#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DesktopEvent.h"
#include "engine/platform/SdlInput.h"

struct SDL_Window;

namespace eng {

// A desktop window with an OpenGL ES 2.0 context (SDL2). Works under X, under xvfb-run and with
// SDL's offscreen video driver. Swapping does not wait for the display (frames are paced by the
// caller). Main thread only.
class SdlWindow {
  public:
    // Bits of the GL surface the application asks for.
    struct Attributes {
        int red = 8, green = 8, blue = 8, alpha = 8;
        int depth = 24, stencil = 8;
        int multisampleSamples = 0;
    };

    // Null with `error` set when there is no video system, window or GL ES 2.0 context.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                           const Attributes& attributes, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Appends the inputs that arrived since the last call, positions in frame pixels.
    void pollEvents(std::vector<DesktopEvent>& out);
    void swap();
    void makeCurrent();
    // Drawable size in pixels (the frame size).
    int frameWidth() const;
    int frameHeight() const;
    // The bits the context really has.
    Attributes actualAttributes() const;

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    SdlInput input_;
};

}  // namespace eng
