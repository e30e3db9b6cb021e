/*
 * Shows the splash picture, starts the managers from a timer and leaves for the home scene on an
 * event. init sets up both the timer and the listener. The timer calls initManagers, whose launch
 * sequence ends by posting the activation event, and the listener answers that with goHome.
 */
#include "app/launch/SplashScene.h"

#include "app/home/MainScreenScene.h"
#include "app/launch/InitializationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "services/porting/QuarixSdk.h"
#include "services/publisher/VaroManager.h"

eng::EventListenerCustom* SplashScene::becameActiveListener = nullptr;

namespace {

// "app_home_show", the bridge's delegate cleared, the home scene in place of the running one.
void goHome() {
    QuarixSdk::sharedInstance()->event("app_home_show", "1");
    VaroManager::sharedInstance()->delegate = nullptr;
    if (MainScreenScene* home = MainScreenScene::create()) eng::Director::instance()->replaceScene(home);
}

}  // namespace

eng::Scene* SplashScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    if (SplashScene* layer = SplashScene::create()) scene->addChild(layer);
    return scene;
}

SplashScene* SplashScene::create() {
    return eng::createAutoreleased<SplashScene>();
}

bool SplashScene::init() {
    if (!eng::Layer::init()) return false;
    DeviceInfo* device = DeviceInfo::getInstance();
    const eng::Size screen = device->visibleSize;
    addChild(eng::ColorLayer::create({255, 255, 255, 255}, screen.width, screen.height));
    if (eng::Sprite* picture = eng::Sprite::create("splash.png")) {
        // The scale follows the screen width alone: a width of 768 gives 1.5 on both axes.
        picture->setScale(screen.width / 512.0f);
        picture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        picture->setPosition(device->center);
        addChild(picture, 0);
    }
    // Interval 0 and repeat 0 with a delay of 0.1 make a single call, 0.1 s later.
    eng::Director::instance()->scheduler()->scheduleTimer(
        this, [this](float dt) { initManagers(dt); }, 0.0f, 0, 0.1f);
    // Keep this lambda free of captures: the listener outlives the splash, and a captured `this`
    // would dangle.
    becameActiveListener = eng::EventDispatcher::instance()->addCustomEventListener(
        InitializationManager::DID_BECOME_ACTIVE_NOTIFICATION, [](eng::EventCustom*) { goHome(); });
    return true;
}

void SplashScene::initManagers(float) {
    // Set before launch(), so the splash is already the delegate when the bridge gets its keys.
    // goHome sets it back to null, so the bridge keeps no pointer to a splash that has been
    // replaced.
    VaroManager::sharedInstance()->delegate = this;
    InitializationManager::sharedInstance()->launch();
}

void SplashScene::createMainScrene() {
    goHome();
}

void SplashScene::varoManagerMaxDidInitialize(bool) {}

void SplashScene::varoManagerMaxDidFinishGDPR() {}
