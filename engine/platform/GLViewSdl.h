#pragma once

#include <string>
#include <vector>

#include "engine/platform/DesktopEvent.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SdlInput.h"

struct SDL_Window;

namespace eng {

// The desktop view: an SDL2 window with an OpenGL ES 2.0 context of the attributes the
// application asked for (`GLView::setGLContextAttrs`). Works under X, under xvfb-run and with
// SDL's offscreen video driver. Swapping does not wait for the display: the desktop loop paces
// frames itself. Main thread only.
class GLViewSdl : public GLView {
  public:
    // Answers autoreleased, or null with one log line (no video system, window or context).
    static GLViewSdl* create(const std::string& title, int width, int height);
    ~GLViewSdl() override;

    bool isContextReady() const override { return context_ != nullptr; }
    void makeCurrent() override;
    // Writes a requested screenshot from the back buffer, then swaps.
    void present() override;
    // Collects the window's inputs (see `takeEvents`); false once the window was closed.
    bool pollEvents() override;
    void end() override;

    // Inputs since the last call, positions in frame pixels (origin top-left).
    std::vector<DesktopEvent> takeEvents();
    // The next `present` writes the frame to `path` as PNG before showing it.
    void requestScreenshot(const std::string& path) { screenshotPaths_.push_back(path); }

    // The bits the context really has.
    GLContextAttrs actualAttributes() const;

  private:
    GLViewSdl() = default;
    bool init(const std::string& title, int width, int height);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool closed_ = false;
    SdlInput input_;
    std::vector<DesktopEvent> events_;
    std::vector<std::string> screenshotPaths_;
};

}  // namespace eng
