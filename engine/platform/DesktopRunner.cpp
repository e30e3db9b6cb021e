/*
 * Launches the application with a view made to the options, then runs the director's loop until it
 * ends. `run` installs the view factory before the launch, and afterwards ties window events and
 * script events to one router. `RunnerTurns` is called around each turn: it feeds the script in
 * before the draw and collects screenshots after it. The router and the turns object live on
 * `run`'s stack, so they serve one run only.
 */
#include "engine/platform/DesktopRunner.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/GLViewHeadless.h"
#include "engine/platform/GLViewSdl.h"
#include "engine/platform/Screenshot.h"

namespace eng {

namespace {

// The runner's part of each turn: the script's inputs, the last turn's screenshot, the frame
// limit, and the screenshots after the draw.
class RunnerTurns : public LoopHost {
  public:
    RunnerTurns(const DesktopOptions& options, InputScript& script, DesktopEventRouter& router, GLView& view,
                int& framesRun)
        : options_(options), script_(script), router_(router), view_(view), framesRun_(framesRun) {}

    // The end of the director is checked after the script's events, because a quit may be among
    // them. Turns count from 0: with `--frames 3`, turn 2 is the last. The final screenshot is
    // requested here, ahead of the draw that has to serve it.
    bool beginTurn(int turn) override {
        for (const DesktopEvent& e : script_.eventsAt(turn)) router_.route(e);
        if (Director::instance()->isEnded()) return false;
        last_ = options_.frames > 0 && turn + 1 >= options_.frames;
        if (last_ && !options_.screenshotPath.empty()) {
            DesktopEvent shot;
            shot.kind = DesktopEvent::Kind::Screenshot;
            shot.path = options_.screenshotPath;
            router_.route(shot);
        }
        return true;
    }

    // The request is taken even in a turn that drew; testing `drawn` first would leave it standing
    // and cause a needless draw in a later turn. Saving follows the draw, so the files show this
    // turn's picture.
    bool endTurn(int turn, bool drawn) override {
        // Stopped (background) or nothing due: the same state again, for the picture.
        if (router_.takeScreenshotRequest() && !drawn) Director::instance()->drawScene();
        for (const std::string& path : router_.takeScreenshots()) saveScreenshot(view_, path);
        framesRun_ = turn + 1;
        return !last_;
    }

  private:
    const DesktopOptions& options_;
    InputScript& script_;
    DesktopEventRouter& router_;
    GLView& view_;
    int& framesRun_;
    // Set by `beginTurn` and read by `endTurn` of the same turn.
    bool last_ = false;
};

// `window` must be true only for a `GLViewSdl`, as the cast below relies on it. An overlong
// writable path is cut off at the buffer's end.
std::string describeStart(GLView& view, bool window) {
    char line[512];
    const Size frame = view.frameSize();
    const char* driver = window ? SDL_GetCurrentVideoDriver() : nullptr;
    std::snprintf(line, sizeof line, "slicer: %s%s%s, %s %dx%d, writable folder %s",
                  window ? "video driver " : "headless (EGL, no window)", window ? (driver ? driver : "?") : "",
                  window ? (static_cast<GLViewSdl&>(view).hasVsync() ? " with vsync" : " without vsync") : "",
                  window ? "window" : "frame", static_cast<int>(frame.width), static_cast<int>(frame.height),
                  Files::shared().writablePath().c_str());
    return line;
}

}  // namespace

int DesktopRunner::run(Application& app) {
    framesRun_ = 0;
    const DesktopOptions options = options_;
    // The start line comes first, before anything the launch logs: written as the view is made.
    auto logged = std::make_shared<std::string>();
    // Options and line are captured by value, so the factory does not depend on this call's
    // locals. The shared text also lets `run` read what the factory wrote.
    GLView::setFactory([options, logged](const std::string& title) -> GLView* {
        GLView* made = options.headless ? static_cast<GLView*>(GLViewHeadless::create(options.width, options.height))
                                        : GLViewSdl::create(title, options.width, options.height);
        if (made && logged->empty()) {
            *logged = describeStart(*made, dynamic_cast<GLViewSdl*>(made) != nullptr);
            log("%s", logged->c_str());
        }
        return made;
    });
    Director* director = Director::instance();
    if (!app.launch()) {
        log("Desktop: the application did not launch");
        director->reset();
        return 1;
    }
    GLView* view = director->view();
    if (!view) {
        log("Desktop: no view to draw into");
        director->reset();
        return 1;
    }
    auto* window = dynamic_cast<GLViewSdl*>(view);
    startLine_ = *logged;
    // A view the application made itself.
    if (startLine_.empty()) {
        startLine_ = describeStart(*view, window != nullptr);
        log("%s", startLine_.c_str());
    }

    DesktopEventRouter router(*view, &app, injector_);
    // The handler refers to the local router, which must outlive the window's last event.
    if (window) window->setEventHandler([&router](const DesktopEvent& e) { router.route(e); });
    RunnerTurns turns(options, script_, router, *view, framesRun_);
    LoopOptions loop;
    loop.pacing = window ? LoopPacing::RealTime : LoopPacing::OneUpdatePerDraw;
    loop.clock = clock_;
    loop.host = &turns;
    // `view` and `window` must not be used after this call.
    director->mainLoop(loop);  // releases the view at its end
    director->reset();
    return 0;
}

}  // namespace eng
