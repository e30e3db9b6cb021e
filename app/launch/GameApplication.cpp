/*
 * Answers the engine's application callbacks. Launch makes or reuses the director's view, takes
 * the design resolution and the screen metrics from its frame, and then runs the first scene,
 * which is laid out from those metrics. Leaving the screen stops the frame loop before the
 * managers are told; coming back tells them before the loop restarts, so the foreground step
 * precedes the next frame.
 */
#include "app/launch/GameApplication.h"

#include "app/launch/SplashScene.h"
#include "app/launch/InitializationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/resources/ResourceSearchPaths.h"
#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/GLView.h"
#include "services/porting/QuarixSdk.h"

GameApplication::~GameApplication() {
    eng::AudioEngine::end();
}

void GameApplication::initGLContextAttrs() {
    eng::GLContextAttrs attrs;
    attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.multisamplingCount = 0;
    eng::GLView::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::instance();
    if (!director->view()) {
        eng::GLView* view = eng::GLView::create(kTitle);
        // Without a surface nothing can be shown; the engine ends the run.
        if (!view) return false;
        director->setView(view);
    }
    QuarixSdk::sharedInstance()->event("app_loading_show", "1");
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    eng::GLView* view = director->view();
    const eng::Size frame = view->frameSize();
    // With the frame itself as design resolution the two have the same proportions, so NO_BORDER
    // has nothing to crop.
    view->setDesignResolutionSize(frame.width, frame.height, eng::ResolutionPolicy::NO_BORDER);
    appendResourceSearchPaths(eng::Files::shared());
    const float scale = director->contentScaleFactor();
    // A 400 × 800 frame at a content scale of 2 is passed on as 800 × 1600. This has to come
    // before the first scene, because SplashScene::init reads the visible size and the centre from
    // DeviceInfo.
    DeviceInfo::getInstance()->init(eng::Size(frame.width * scale, frame.height * scale));
    return runFirstScene();
}

bool GameApplication::runFirstScene() {
    eng::Scene* splash = SplashScene::createScene();
    if (!splash) return false;
    eng::Director::instance()->runWithScene(splash);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    eng::Director::instance()->stopAnimation();
    InitializationManager::sharedInstance()->didEnterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    InitializationManager::sharedInstance()->willEnterForeground();
    eng::Director::instance()->startAnimation();
    SoundManager::sharedInstance()->resetBackgroundMusic();
}

void GameApplication::applicationDidBecomeActive() {
    InitializationManager::sharedInstance()->didBecomeActive();
}
