#include "engine/platform/DesktopRunner.h"

#include <chrono>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GLViewHeadless.h"
#include "engine/platform/GLViewSdl.h"
#include "engine/platform/Screenshot.h"

namespace eng {

namespace {

double secondsNow() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// The engine's own input path: the event dispatcher.
class DispatcherInjector : public InputInjector {
  public:
    void touchBegan(const Vec2& p) override { EventDispatcher::instance()->touchBegan(p); }
    void touchMoved(const Vec2& p) override { EventDispatcher::instance()->touchMoved(p); }
    void touchEnded(const Vec2& p) override { EventDispatcher::instance()->touchEnded(p); }
    void touchCancelled(const Vec2&) override { EventDispatcher::instance()->touchCancelled(); }
    void keyPressed(int code) override {
        EventDispatcher::instance()->keyPressed(static_cast<KeyCode>(code));
    }
    void keyReleased(int code) override {
        EventDispatcher::instance()->keyReleased(static_cast<KeyCode>(code));
    }
};

}  // namespace

Vec2 DesktopRunner::toEngineSpace(const GLView& view, float x, float y) {
    int viewport[4];
    view.viewportForDesign(viewport);
    const float glY = view.frameSize().height - y;  // GL rows count from the bottom
    return {(x - static_cast<float>(viewport[0])) / view.scaleX(),
            (glY - static_cast<float>(viewport[1])) / view.scaleY()};
}

int DesktopRunner::run(Application& app) {
    framesRun_ = 0;
    const DesktopOptions options = options_;
    GLView::setFactory([options](const std::string& title) -> GLView* {
        if (options.headless) return GLViewHeadless::create(options.width, options.height);
        return GLViewSdl::create(title, options.width, options.height);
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
    DispatcherInjector dispatcher;
    InputInjector* input = injector_ ? injector_ : &dispatcher;

    FramePacer pacer(director->animationInterval());
    for (int frame = 0; !director->isEnded(); ++frame) {
        std::vector<DesktopEvent> events;
        if (window) {
            window->pollEvents();
            events = window->takeEvents();
        }
        for (DesktopEvent& e : script_.eventsAt(frame)) events.push_back(std::move(e));

        std::vector<std::string> screenshots;
        for (const DesktopEvent& e : events) {
            using Kind = DesktopEvent::Kind;
            const Vec2 at = toEngineSpace(*view, e.x, e.y);
            switch (e.kind) {
                case Kind::TouchBegan:
                    input->touchBegan(at);
                    break;
                case Kind::TouchMoved:
                    input->touchMoved(at);
                    break;
                case Kind::TouchEnded:
                    input->touchEnded(at);
                    break;
                case Kind::TouchCancelled:
                    input->touchCancelled(at);
                    break;
                case Kind::KeyPressed:
                    input->keyPressed(e.keyCode);
                    break;
                case Kind::KeyReleased:
                    input->keyReleased(e.keyCode);
                    break;
                case Kind::Background:
                    app.enterBackground();
                    break;
                case Kind::Foreground:
                    app.enterForeground();
                    break;
                case Kind::Quit:
                    director->end();
                    break;
                case Kind::Screenshot:
                    screenshots.push_back(e.path.empty() ? nextScreenshotPath(Files::shared().writablePath())
                                                         : e.path);
                    break;
            }
        }
        if (director->isEnded()) break;
        const bool last = options.frames > 0 && frame + 1 >= options.frames;
        if (last && !options.screenshotPath.empty()) screenshots.push_back(options.screenshotPath);

        if (window) {
            const double wait = pacer.waitBefore(secondsNow());
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            pacer.frameStarted(secondsNow());
            // Written from the back buffer inside the frame's present.
            for (const std::string& path : screenshots) window->requestScreenshot(path);
        }
        if (director->isAnimating()) {
            director->stepFrame();
        } else if (!screenshots.empty()) {
            director->drawScene();  // stopped (background): the same state again, for the picture
        }
        if (!window)
            for (const std::string& path : screenshots) saveScreenshot(*view, path);
        framesRun_ = frame + 1;
        if (last) break;
    }
    director->reset();
    return 0;
}

}  // namespace eng
