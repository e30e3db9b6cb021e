#pragma once

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/platform/DesktopEvent.h"

namespace eng {

class Application;
class GLView;

// Where desktop touches and keys go, in engine space (points, origin bottom-left). By default
// they go to the engine's event dispatcher; tests may put their own in between.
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

// Hands desktop events (from the window or an input script) to the engine as they come: touches
// and keys through the injector in engine space, background and foreground to the application's
// hooks, quit to the director, screenshots to the view (a window writes them from its back
// buffer at its next present; a headless view's wait in `takeScreenshots` for the turn's draw).
class DesktopEventRouter {
  public:
    // `app` and `injector` may be null: no hooks, and the event dispatcher. Neither is owned.
    DesktopEventRouter(GLView& view, Application* app, InputInjector* injector);

    void route(const DesktopEvent& event);

    // Whether a screenshot was asked for since the last call (the turn must draw for it).
    bool takeScreenshotRequest();
    // The headless screenshots asked for since the last call, to save after the draw.
    std::vector<std::string> takeScreenshots();

    // A position in frame pixels (origin top-left) in engine space through the view's design
    // scale.
    static Vec2 toEngineSpace(const GLView& view, float x, float y);

  private:
    GLView& view_;
    Application* app_;
    InputInjector* injector_;
    bool screenshotRequested_ = false;
    std::vector<std::string> screenshots_;
};

}  // namespace eng
