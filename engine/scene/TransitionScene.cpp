/*
 * Runs two scenes side by side for a while and then gives the director the incoming one. `init`
 * retains both, `onEnter` starts the animation and a timer, and `finish` asks for the replacement.
 * `onExit` then settles both scenes according to whether `finish` ran. The slide transition only
 * adds a start position and a move.
 */
#include "engine/scene/TransitionScene.h"

#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/core/Director.h"

#include <cmath>

namespace eng {

TransitionScene* TransitionScene::create(float duration, Scene* incoming) {
    return createAutoreleased<TransitionScene>(duration, incoming);
}

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

bool TransitionScene::init(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    // Zero, negative, NaN and infinite durations all become 0, so the timer can always end.
    duration_ = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    in_ = incoming;
    in_->retain();
    out_ = Director::instance()->runningScene();
    // When the incoming scene is already the running one, it is treated only as incoming;
    // otherwise `visit` would draw it twice and `onExit` would take it off stage.
    if (out_ == in_) out_ = nullptr;
    if (out_) out_->retain();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (!in_->isRunning()) in_->onEnter();
    startAnimation();
    // Runs after the animation's own actions in the frame it ends (they were run first).
    runAction(Sequence::create({DelayTime::create(duration_), CallFunc::create([this] { finish(); })}));
}

void TransitionScene::finish() {
    if (finished_) return;
    // Set before `replaceScene`, because `onExit` reads it to choose how to leave the incoming
    // scene. It also makes a second call do nothing.
    finished_ = true;
    Director::instance()->replaceScene(in_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (out_ && out_->isRunning()) {
        out_->onExitTransitionDidStart();
        out_->onExit();
    }
    if (finished_) {
        in_->onEnterTransitionDidFinish();
    } else if (in_->isRunning()) {
        // Replaced or popped before its end: the incoming scene never took the stage over.
        in_->onExitTransitionDidStart();
        in_->onExit();
    }
}

void TransitionScene::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    Scene* bottom = incomingOnTop() ? out_ : in_;
    Scene* top = incomingOnTop() ? in_ : out_;
    if (bottom) bottom->visit(renderer, parentTransform, parentFlags);
    if (top) top->visit(renderer, parentTransform, parentFlags);
    // The transition's own children are visited last, after both scenes.
    Scene::visit(renderer, parentTransform, parentFlags);
}

SlideInTransition* SlideInTransition::create(float duration, Scene* incoming, From from) {
    return createAutoreleased<SlideInTransition>(duration, incoming, from);
}

bool SlideInTransition::init(float duration, Scene* incoming, From from) {
    from_ = from;
    return TransitionScene::init(duration, incoming);
}

void SlideInTransition::startAnimation() {
    const float height = Director::instance()->winSize().height;
    // With a window 320 high, the scene starts at y -320 from the bottom or 320 from the top, just
    // out of view.
    inScene()->setPosition(0.0f, from_ == From::Bottom ? -height : height);
    inScene()->runAction(MoveTo::create(duration(), Vec2(0.0f, 0.0f)));
}

}  // namespace eng
