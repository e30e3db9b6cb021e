/*
 * Hands each desktop event to whatever acts on it: touches and keys to an input injector,
 * background and foreground to the application, quit to the director, and screenshots to the SDL
 * window or a list. Touch positions are first converted from window pixels to engine space.
 * Screenshot requests also leave state behind, which the two take methods return and reset.
 */
#include "engine/platform/DesktopEventRouter.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/GLViewSdl.h"
#include "engine/platform/Screenshot.h"

namespace eng {

namespace {

// The engine's own input path: the event dispatcher.
class DispatcherInjector : public InputInjector {
  public:
    void touchBegan(const Vec2& p) override { EventDispatcher::instance()->touchBegan(p); }
    void touchMoved(const Vec2& p) override { EventDispatcher::instance()->touchMoved(p); }
    void touchEnded(const Vec2& p) override { EventDispatcher::instance()->touchEnded(p); }
    // The dispatcher's cancel takes no position, so the point is dropped.
    void touchCancelled(const Vec2&) override { EventDispatcher::instance()->touchCancelled(); }
    void keyPressed(int code) override { EventDispatcher::instance()->keyPressed(static_cast<KeyCode>(code)); }
    void keyReleased(int code) override {
        EventDispatcher::instance()->keyReleased(static_cast<KeyCode>(code));
    }
};

// One injector serves every router that was given none; it holds no state of its own.
InputInjector& dispatcherInjector() {
    static DispatcherInjector injector;
    return injector;
}

}  // namespace

DesktopEventRouter::DesktopEventRouter(GLView& view, Application* app, InputInjector* injector)
    : view_(view), app_(app), injector_(injector ? injector : &dispatcherInjector()) {}

// Flips y, removes the viewport's offset, then divides by the scale, which must not be zero. With
// a frame height of 600, a viewport at (100, 0) and both scales 2, window point (300, 200) becomes
// (100, 200).
Vec2 DesktopEventRouter::toEngineSpace(const GLView& view, float x, float y) {
    int viewport[4];
    view.viewportForDesign(viewport);
    const float glY = view.frameSize().height - y;  // GL rows count from the bottom
    return {(x - static_cast<float>(viewport[0])) / view.scaleX(),
            (glY - static_cast<float>(viewport[1])) / view.scaleY()};
}

void DesktopEventRouter::route(const DesktopEvent& e) {
    using Kind = DesktopEvent::Kind;
    // Computed for every kind, though only the touch cases use it.
    const Vec2 at = toEngineSpace(view_, e.x, e.y);
    switch (e.kind) {
        case Kind::TouchBegan:
            injector_->touchBegan(at);
            break;
        case Kind::TouchMoved:
            injector_->touchMoved(at);
            break;
        case Kind::TouchEnded:
            injector_->touchEnded(at);
            break;
        case Kind::TouchCancelled:
            injector_->touchCancelled(at);
            break;
        case Kind::KeyPressed:
            injector_->keyPressed(e.keyCode);
            break;
        case Kind::KeyReleased:
            injector_->keyReleased(e.keyCode);
            break;
        case Kind::Background:
            // Without an application, background and foreground events are ignored.
            if (app_) app_->enterBackground();
            break;
        case Kind::Foreground:
            if (app_) app_->enterForeground();
            break;
        case Kind::Quit:
            Director::instance()->end();
            break;
        case Kind::Screenshot: {
            const std::string path = e.path.empty() ? nextScreenshotPath(Files::shared().writablePath()) : e.path;
            // Set on both branches below, so takeScreenshotRequest also reports requests that went
            // to an SDL window.
            screenshotRequested_ = true;
            if (auto* window = dynamic_cast<GLViewSdl*>(&view_)) {
                window->requestScreenshot(path);
            } else {
                // Only paths that no SDL window took are listed here, for takeScreenshots to hand
                // out.
                screenshots_.push_back(path);
            }
            break;
        }
    }
}

bool DesktopEventRouter::takeScreenshotRequest() {
    // Several requests between two calls are answered by a single true.
    const bool asked = screenshotRequested_;
    screenshotRequested_ = false;
    return asked;
}

std::vector<std::string> DesktopEventRouter::takeScreenshots() {
    std::vector<std::string> out;
    // The swap empties the member, so each path is handed out once.
    out.swap(screenshots_);
    return out;
}

}  // namespace eng
