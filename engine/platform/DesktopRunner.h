#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/core/FrameLoop.h"
#include "engine/platform/DesktopEventRouter.h"
#include "engine/platform/DesktopOptions.h"
#include "engine/platform/InputScript.h"

namespace eng {

class Application;
class GLView;

// The desktop program around the director's loop (`Director::mainLoop`, the one loop): a window
// (or, headless, the EGL view), inputs from the window and from an input script, the
// application's background and foreground hooks, screenshots, a frame limit.
//
// With a window the loop keeps real time: each update is 1/60 s, those due run before a draw (at
// most 4, then the backlog is dropped), and the loop sleeps until the next is due. Headless, each
// turn is one update and one draw, as fast as they go, so a scripted run is the same on every
// machine. A turn: the window's inputs, then the script's for this turn number, then the updates
// and the draw (none while the director is stopped, in the background: then the frame is only
// drawn again for a screenshot), then the screenshots asked for in this turn. Closing the window
// or a "quit" ends the director. `--frames N` ends the run after N turns.
class DesktopRunner {
  public:
    explicit DesktopRunner(DesktopOptions options) : options_(std::move(options)) {}

    // Not owned. Without one, touches and keys go to `EventDispatcher::instance()`.
    void setInjector(InputInjector* injector) { injector_ = injector; }
    void setScript(InputScript script) { script_ = std::move(script); }
    // Not owned; the steady clock by default. Tests drive the window's real-time loop with one.
    void setClock(LoopClock* clock) { clock_ = clock; }

    // Installs the view factory for the options, launches `app`, runs the loop until the director
    // ends, the window closes or the frame count is reached, then resets the director. Answers the
    // exit status (0, or 1 when the launch or the view failed).
    int run(Application& app);

    // Turns run by the last `run`.
    int framesRun() const { return framesRun_; }
    // The line the program prints at start: video driver, frame size, writable folder.
    const std::string& startLine() const { return startLine_; }

    // A position in frame pixels (origin top-left) in engine space through the view's design
    // scale.
    static Vec2 toEngineSpace(const GLView& view, float x, float y) {
        return DesktopEventRouter::toEngineSpace(view, x, y);
    }

  private:
    DesktopOptions options_;
    InputScript script_;
    InputInjector* injector_ = nullptr;
    LoopClock* clock_ = nullptr;
    int framesRun_ = 0;
    std::string startLine_;
};

}  // namespace eng
