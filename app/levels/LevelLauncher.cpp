/*
 * Turns a level into a running scene: a registered factory builds it, and the director pushes it
 * with a slide. The factory sits in one static slot and has to be set before the first
 * `startLevel`.
 */
#include "app/levels/LevelLauncher.h"

#include "core/input/InteractionsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/TransitionScene.h"

namespace {

constexpr float kPushSeconds = 0.3f;

LevelLauncher::SceneFactory& factorySlot() {
    // Built on first use, so registering works even during static initialisation.
    static LevelLauncher::SceneFactory factory;
    return factory;
}

}  // namespace

void LevelLauncher::setSceneFactory(SceneFactory factory) {
    factorySlot() = std::move(factory);
}

bool LevelLauncher::hasSceneFactory() {
    return static_cast<bool>(factorySlot());
}

bool LevelLauncher::startLevel(LevelDescriptor* level, bool mission) {
    if (!level) return false;
    SoundManager::sharedInstance()->playOpen();
    if (!factorySlot()) {
        eng::log("LevelLauncher: the level scene is not available; no level is started");
        return false;
    }
    // A copy: the factory may replace itself.
    SceneFactory factory = factorySlot();
    eng::Scene* scene = factory(level, mission);
    // Leaves before the push and the block, so touches stay enabled.
    if (!scene) return false;
    eng::Director::instance()->pushScene(eng::SlideInFromBottom::create(kPushSeconds, scene));
    // Lasts as long as the slide, so views that respect the block start no second level meanwhile.
    InteractionsManager::sharedInstance()->ignoreInteractions(kPushSeconds);
    return true;
}
