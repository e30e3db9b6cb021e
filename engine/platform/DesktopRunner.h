#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/platform/DesktopOptions.h"
#include "engine/platform/InputScript.h"

namespace eng {

class Application;
class GLView;

// Where desktop touches and keys go, in engine space (points, origin bottom-left). By default the
// runner hands them to the engine's event dispatcher; tests may put their own in between.
class InputInjector {
  public:
    virtual ~InputInjector() = default;
    virtual void touchBegan(const Vec2& location) = 0;
    virtual void touchMoved(const Vec2& location) = 0;
    virtual void touchEnded(const Vec2& location) = 0;
    virtual void touchCancelled(const Vec2& location) = 0;
    virtual void keyPressed(int keyCode) = 0;
    virtual void keyReleased(int keyCode) = 0;
};

// The desktop program's loop around the director: a window (or, headless, the EGL view), inputs
// from the window and from an input script, the application's background and foreground hooks,
// 60 frames a second, screenshots.
//
// Each loop turn is one frame: inputs (window, then the script's for this frame number), then
// one director frame at dt = 1/60 s unless the director's animation is stopped (background: then
// nothing runs, and the frame is only drawn again for a screenshot), then the screenshots asked
// for in this turn. With a window, turns are paced to 60 a second;
// headless they run as fast as they can. Closing the window or a "quit" ends the director.
class DesktopRunner {
  public:
    explicit DesktopRunner(DesktopOptions options) : options_(std::move(options)) {}

    // Not owned. Without one, touches and keys go to `EventDispatcher::instance()`.
    void setInjector(InputInjector* injector) { injector_ = injector; }
    void setScript(InputScript script) { script_ = std::move(script); }

    // Installs the view factory for the options, launches `app`, runs frames until the director
    // ends, the window closes or the frame count is reached, then resets the director. Answers the
    // exit status (0, or 1 when the launch or the view failed).
    int run(Application& app);

    // Frames run by the last `run`.
    int framesRun() const { return framesRun_; }

    // A position in frame pixels (origin top-left) in engine space through the view's design
    // scale.
    static Vec2 toEngineSpace(const GLView& view, float x, float y);

  private:
    DesktopOptions options_;
    InputScript script_;
    InputInjector* injector_ = nullptr;
    int framesRun_ = 0;
};

}  // namespace eng
