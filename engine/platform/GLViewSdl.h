#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/DesktopEvent.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SdlInput.h"

struct SDL_Window;

namespace eng {

class DesktopEventRouter;

// The desktop view: an SDL2 window with an OpenGL ES 2.0 context of the attributes the
// application asked for (`GLView::setGLContextAttrs`). Works under X, under xvfb-run and with
// SDL's offscreen video driver. Swapping waits for the display where the driver allows it
// (vsync); the director's loop sleeps until the next update is due either way. Main thread only.
class GLViewSdl : public GLView {
  public:
    // Answers autoreleased, or null with one log line (no video system, window or context).
    static GLViewSdl* create(const std::string& title, int width, int height);
    // Whether SDL's video reaches a display: it starts, on a driver that shows windows. Without
    // one SDL falls back to drawing nowhere (offscreen, dummy), which counts only when
    // $SDL_VIDEODRIVER asked for that driver. The video system is stopped again.
    static bool reachesDisplay();
    ~GLViewSdl() override;

    bool isContextReady() const override { return context_ != nullptr; }
    void makeCurrent() override;
    // Writes a requested screenshot from the back buffer, then swaps.
    void present() override;
    // Hands the window's inputs to the event handler as they come; false once the window was
    // closed.
    bool pollEvents() override;
    void end() override;

    // Takes every input of the window, positions in frame pixels (origin top-left). Without one,
    // a router of the running application delivers them to the engine.
    using EventHandler = std::function<void(const DesktopEvent&)>;
    void setEventHandler(EventHandler handler) { handler_ = std::move(handler); }
    // True when swapping waits for the display.
    bool hasVsync() const { return vsync_; }
    // The next `present` writes the frame to `path` as PNG before showing it.
    void requestScreenshot(const std::string& path) { screenshotPaths_.push_back(path); }

    // The bits the context really has.
    GLContextAttrs actualAttributes() const;

  private:
    GLViewSdl();
    bool init(const std::string& title, int width, int height);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool videoStarted_ = false;
    bool closed_ = false;
    bool vsync_ = false;
    SdlInput input_;
    std::vector<DesktopEvent> events_;  // scratch of pollEvents
    EventHandler handler_;
    std::unique_ptr<DesktopEventRouter> defaultRouter_;
    std::vector<std::string> screenshotPaths_;
};

}  // namespace eng
