/*
 * Runs the director on a windowless view and advances it by hand. The constructor resets the
 * director, attaches the view and starts an empty scene; without a view it returns early and
 * scene_ stays null, which ok() reports.
 */
#include "desktop/runner/HeadlessEngine.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/GLViewHeadless.h"

namespace runner {

HeadlessEngine::HeadlessEngine(int width, int height) {
    eng::Director* director = eng::Director::instance();
    director->reset();
    eng::GLViewHeadless* view = eng::GLViewHeadless::create(width, height);
    if (!view) return;
    director->setView(view);
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  eng::ResolutionPolicy::NO_BORDER);
    eng::Scene* scene = eng::Scene::create();
    // This object's own reference, given back in the destructor; it keeps scene_ valid across the
    // drain below.
    scene->retain();
    director->runWithScene(scene);
    director->tick(0.0f);  // the scene is running before the first frame
    eng::AutoreleasePool::current().drain();
    scene_ = scene;
}

HeadlessEngine::~HeadlessEngine() {
    if (scene_) scene_->release();
    eng::Director::instance()->reset();
    eng::AutoreleasePool::current().drain();
}

void HeadlessEngine::step(bool draw) {
    eng::Director* director = eng::Director::instance();
    if (draw) {
        director->stepFrames(1);
    } else {
        // Game time advances by the director's own interval here too.
        director->tick(static_cast<float>(director->animationInterval()));
    }
}

}  // namespace runner
