// The desktop program: the game in a window, or headless for tests and screenshots
// (`slicer --help`). Until the game's scenes exist it shows the engine's bare view: a white
// screen.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopOptions.h"
#include "engine/platform/DesktopRunner.h"
#include "engine/platform/Device.h"
#include "engine/platform/GLView.h"

namespace {

class DesktopApplication : public eng::Application {
  public:
    bool applicationDidFinishLaunching() override {
        eng::Director* director = eng::Director::instance();
        if (!director->view()) {
            eng::GLView* view = eng::GLView::create("Slicer");
            if (!view) return false;
            director->setView(view);
        }
        // One design point per pixel: the design resolution is the frame size.
        const eng::Size frame = director->view()->frameSize();
        director->view()->setDesignResolutionSize(frame.width, frame.height,
                                                  eng::ResolutionPolicy::NO_BORDER);
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(eng::ColorLayer::create({255, 255, 255, 255}));
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { eng::Director::instance()->stopAnimation(); }
    void applicationWillEnterForeground() override { eng::Director::instance()->startAnimation(); }
};

}  // namespace

int main(int argc, char** argv) {
    eng::DesktopOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        std::fprintf(stderr, "slicer: %s\n%s", error.c_str(), eng::DesktopOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(eng::DesktopOptions::usage(), stdout);
        return 0;
    }
    // Without a display SDL would fall back to drawing nowhere (or print a warning about a runtime
    // folder first): say what to do instead. The offscreen driver, asked for, draws nowhere on
    // purpose.
    if (!options.headless && !eng::DesktopOptions::hasDisplay()) {
        std::fputs("slicer: no display: run with --headless, or under a display server\n", stderr);
        return 2;
    }
    // Read by the engine's file access when first used.
    if (!options.writablePath.empty()) setenv("GAME_WRITABLE_DIR", options.writablePath.c_str(), 1);

    eng::DesktopRunner runner(options);
    if (!options.inputScript.empty()) {
        eng::InputScript script;
        if (!script.load(options.inputScript, error)) {
            std::fprintf(stderr, "slicer: %s\n", error.c_str());
            return 2;
        }
        runner.setScript(script);
    }
    // A person at the window may follow links; headless runs never start a browser.
    eng::Device::setBrowserLaunchEnabled(!options.headless);

    int status = 0;
    {
        DesktopApplication app;
        status = runner.run(app);
    }
    eng::AudioEngine::end();
    SDL_Quit();
    return status;
}
