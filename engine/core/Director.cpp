/*
 * Runs the game in fixed steps and changes scenes between updating and drawing. Calls such as
 * pushScene and replaceScene edit the retained stack and record nextScene_; applyPendingScene, the
 * last step of tick, then makes the exit, cleanup and enter calls, so the running scene is not
 * swapped under the updates that asked for it. mainLoop turns clock time into ticks through
 * advanceTime, or takes one stepFrame a turn, until endRequested_ is set. It then calls purge,
 * which lets go of the scenes before the textures, GL objects and view they may still use.
 */
#include "engine/core/Director.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/NodeObserver.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLState.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {
// Frames run at most per loop turn; time beyond that (a stall) is dropped rather than replayed.
constexpr int kMaxCatchUpFrames = 4;
}  // namespace

Director* Director::instance() {
    static auto* director = new Director();  // never destroyed: nodes may die during exit
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      renderer_(std::make_unique<Renderer>()),
      textureCache_(std::make_unique<TextureCache>()) {}

// ---- View ---------------------------------------------------------------------------------------

void Director::setView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
    if (view_) {
        view_->makeCurrent();
        // GL state belongs to a context, so what was tracked for the previous view no longer
        // holds. Invalidate first, then set the defaults.
        GLState::invalidate();
        GLState::setDefaults();
    }
}

Size Director::winSize() const {
    return view_ ? view_->designResolutionSize() : Size();
}

Size Director::visibleSize() const {
    return view_ ? view_->visibleSize() : Size();
}

Vec2 Director::visibleOrigin() const {
    return view_ ? view_->visibleOrigin() : Vec2();
}

// ---- Scenes -------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // The stack counts too: a scene that was just pushed waits there while runningScene_ stays
    // null until the next tick.
    if (runningScene_ || !sceneStack_.empty()) {
        log("Director::runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    // Retain before release, or replacing the top scene with itself could free it.
    scene->retain();
    sceneStack_.back()->release();
    sceneStack_.back() = scene;
    sendCleanupToScene_ = true;
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    sceneStack_.push_back(scene);
    // The scene below will come back, so it exits without cleanup and its timers are paused rather
    // than removed.
    sendCleanupToScene_ = false;
    nextScene_ = scene;
}

void Director::popScene() {
    if (sceneStack_.empty()) return;
    Scene* top = sceneStack_.back();
    sceneStack_.pop_back();
    // With no scene to follow, the running one stays on stage until purge exits and cleans it up;
    // end only sets the flag.
    if (sceneStack_.empty()) {
        top->release();
        nextScene_ = nullptr;
        end();
        return;
    }
    // A popped scene that is shown no more and is not on the stack again is done for good: clean
    // it up now (the back transition pops the scene it has just taken off the stage). The running
    // scene is cleaned up at the scene change instead.
    if (top != runningScene_ && !top->isRunning() &&
        std::find(sceneStack_.begin(), sceneStack_.end(), top) == sceneStack_.end()) {
        top->cleanup();
    }
    top->release();  // the running scene stays alive through runningScene_ until the change
    sendCleanupToScene_ = true;
    nextScene_ = sceneStack_.back();
}

void Director::popToRootScene() {
    if (sceneStack_.size() <= 1) {
        // A lone scene on the stack need not be the one on stage, so it is made the next one.
        if (sceneStack_.size() == 1 && runningScene_ != sceneStack_.back()) nextScene_ = sceneStack_.back();
        return;
    }
    while (sceneStack_.size() > 1) {
        Scene* s = sceneStack_.back();
        sceneStack_.pop_back();
        // The running scene is left to applyPendingScene, which exits it before its cleanup.
        // Another scene can still be on stage here, because a change to a transition does not exit
        // the scene it replaces.
        if (s != runningScene_) {
            if (s->isRunning()) {
                s->onExitTransitionDidStart();
                s->onExit();
            }
            s->cleanup();
        }
        s->release();
    }
    sendCleanupToScene_ = true;
    nextScene_ = sceneStack_.back();
}

void Director::applyPendingScene() {
    if (!nextScene_) return;
    Scene* next = nextScene_;
    // Cleared before the callbacks below, so a scene change they ask for is kept for the next
    // tick.
    nextScene_ = nullptr;
    if (next == runningScene_) return;
    // The exit calls may alter the stack and drop its reference. This one keeps the scene alive
    // and is then handed to runningScene_.
    next->retain();
    Scene* old = runningScene_;
    const bool oldIsTransition = old && old->isTransition();
    // When a transition comes in, the old scene keeps running and gets no exit or cleanup here.
    if (old && !next->isTransition()) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        if (sendCleanupToScene_) old->cleanup();
    }
    runningScene_ = next;
    // Released after the switch, so destructors that ask for the running scene find the new one.
    if (old) old->release();
    // A scene that follows a transition gets no enter calls here; the transition has to have
    // entered it.
    if (!oldIsTransition) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

// ---- Loop ---------------------------------------------------------------------------------------

void Director::setAnimationInterval(double seconds) {
    // Zero and negative values are ignored because advanceTime divides by the interval.
    if (seconds > 0) animationInterval_ = seconds;
}

void Director::stopAnimation() {
    animating_ = false;
}

void Director::startAnimation() {
    animating_ = true;
    // The part of an interval left from before the stop is dropped, so the next update is a full
    // interval away.
    accumulator_ = 0.0;
}

void Director::end() {
    endRequested_ = true;
}

LoopClock& LoopClock::steady() {
    class Steady : public LoopClock {
      public:
        double now() override {
            return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        }
        void sleepFor(double seconds) override {
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }
    };
    static Steady clock;
    return clock;
}

double Director::timeUntilNextUpdate() const {
    // With an interval of 16.7 ms and 10 ms accumulated, 6.7 ms remain. While stopped, a whole
    // interval lets the loop go on polling events without spinning.
    return animating_ ? std::max(0.0, animationInterval_ - accumulator_) : animationInterval_;
}

void Director::mainLoop(const LoopOptions& options) {
    LoopClock& clock = options.clock ? *options.clock : LoopClock::steady();
    LoopHost* host = options.host;
    const bool realTime = options.pacing == LoopPacing::RealTime;
    double last = clock.now();
    for (int turn = 0; !endRequested_; ++turn) {
        if (realTime) {
            // Sleep until an update is due rather than spin or draw the same state again.
            const double wait = timeUntilNextUpdate() - (clock.now() - last);
            // Time already spent since `last` counts: if the update is due in 10 ms and drawing
            // took 4, this sleeps 6.
            if (wait > 0) clock.sleepFor(std::min(wait, animationInterval_));
        }
        if (view_ && !view_->pollEvents()) end();
        // Both the events and beginTurn can call end, so the flag is tested on either side of the
        // host call. Breaking here skips the updates and endTurn.
        if (endRequested_ || (host && !host->beginTurn(turn)) || endRequested_) break;
        bool drawn = false;
        if (realTime) {
            const double now = clock.now();
            drawn = advanceTime(now - last) > 0;
            // Moves on even while stopped, when advanceTime discards the time, so a pause is not
            // caught up later.
            last = now;
        } else if (animating_) {
            stepFrame();
            drawn = true;
        }
        if (host && !host->endTurn(turn, drawn)) break;
    }
    purge();
}

int Director::advanceTime(double seconds) {
    if (!animating_ || endRequested_) return 0;
    accumulator_ += std::max(0.0, seconds);
    // The small tolerance covers rounding: ten additions of 1/600 s may sum to a hair under 1/60
    // and would otherwise run a frame late.
    int due = static_cast<int>((accumulator_ + 1e-9) / animationInterval_);
    if (due <= 0) return 0;
    // The remainder carries over: 40 ms at 1/60 s gives 2 updates and leaves about 6.7 ms.
    accumulator_ -= due * animationInterval_;
    // After a stall of 250 ms, 15 updates are due: 4 run, 11 are counted as dropped and the
    // remainder is cleared.
    if (due > kMaxCatchUpFrames) {
        droppedUpdates_ += static_cast<uint64_t>(due - kMaxCatchUpFrames);
        due = kMaxCatchUpFrames;
        accumulator_ = 0.0;
    }
    for (int i = 0; i < due && !endRequested_; ++i) tick(static_cast<float>(animationInterval_));
    if (!endRequested_) drawScene();
    return due;
}

void Director::stepFrames(int n) {
    for (int i = 0; i < n && !endRequested_; ++i) {
        tick(static_cast<float>(animationInterval_));
        drawScene();
    }
}

void Director::tick(float dt) {
    ++frameCount_;
    MainThreadQueue::shared().runPending();
    scheduler_->tick(dt);
    // A tick removed by an earlier one still runs this frame; one that is added waits for the
    // next.
    tickSnapshot_.assign(systemTicks_.begin(), systemTicks_.end());
    for (const auto& t : tickSnapshot_) t->fn(dt);
    // Drops the shared entries, so functions removed during the frame are freed now.
    tickSnapshot_.clear();
    applyPendingScene();
}

void Director::drawScene() {
    renderer_->resetStats();
    if (view_ && view_->isContextReady()) {
        view_->makeCurrent();
        glBindFramebuffer(GL_FRAMEBUFFER, view_->defaultFramebuffer());
        int vp[4];
        view_->viewportForDesign(vp);
        glViewport(vp[0], vp[1], vp[2], vp[3]);
        GLState::setDefaults();
        glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        // glClear obeys the stencil mask; with bits masked off, the last frame's stencil would
        // survive.
        glStencilMask(0xff);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        Size design = view_->designResolutionSize();
        // One unit is one design point, with the origin at the bottom left and y pointing up.
        renderer_->setProjection(Mat4::ortho(0, design.width, 0, design.height, -1024, 1024));
        renderer_->clearCommands();  // drop anything recorded outside a frame or a capture
        // The projection shows the whole design area (more than the window, when it is cut).
        renderer_->setVisibleRect(Rect(0, 0, design.width, design.height));
        if (runningScene_) runningScene_->visit(renderer_.get(), Mat4::identity(), 0);
        renderer_->render();
        view_->present();
    }
    // Drained even when there is no view to draw into, so headless runs do not pile up
    // autoreleased objects.
    AutoreleasePool::current().drain();
}

// ---- Services -----------------------------------------------------------------------------------

void Director::purgeCachedData() {
    textureCache_->removeUnusedTextures();
}

void Director::addSystemTick(const std::string& name, std::function<void(float)> fn) {
    // A known name keeps its place in the running order.
    for (auto& t : systemTicks_) {
        if (t->name == name) {
            // A new entry: a snapshot being run keeps the function it started with.
            t = std::make_shared<SystemTick>(SystemTick{name, std::move(fn)});
            return;
        }
    }
    systemTicks_.push_back(std::make_shared<SystemTick>(SystemTick{name, std::move(fn)}));
}

void Director::removeSystemTick(const std::string& name) {
    systemTicks_.erase(std::remove_if(systemTicks_.begin(), systemTicks_.end(),
                                      [&](const std::shared_ptr<SystemTick>& t) { return t->name == name; }),
                       systemTicks_.end());
}

void Director::addNodeObserver(NodeObserver* observer) {
    if (observer &&
        std::find(nodeObservers_.begin(), nodeObservers_.end(), observer) == nodeObservers_.end()) {
        nodeObservers_.push_back(observer);
    }
}

// The list holds plain pointers, so an observer must be removed before it is destroyed.
void Director::removeNodeObserver(NodeObserver* observer) {
    nodeObservers_.erase(std::remove(nodeObservers_.begin(), nodeObservers_.end(), observer),
                         nodeObservers_.end());
}

void Director::purge() {
    if (runningScene_) {
        if (runningScene_->isRunning()) {
            runningScene_->onExitTransitionDidStart();
            runningScene_->onExit();
        }
        runningScene_->cleanup();
    }
    for (Scene* s : sceneStack_) {
        if (s != runningScene_) s->cleanup();
    }
    nextScene_ = nullptr;
    std::vector<Scene*> stack;
    // Emptied before the releases, so destructors that look at the stack do not meet scenes
    // already freed.
    stack.swap(sceneStack_);
    for (Scene* s : stack) s->release();
    if (runningScene_) {
        Scene* r = runningScene_;
        runningScene_ = nullptr;
        r->release();
    }
    scheduler_->unscheduleAll();
    // The pool may hold the last reference to some nodes; they go while the scheduler, textures
    // and view still exist.
    AutoreleasePool::current().drain();
    // Deleting GL objects needs their context to be current.
    if (view_) view_->makeCurrent();
    textureCache_->removeAllTextures();
    renderer_->releaseGL();
    if (view_) {
        view_->end();
        GLView* v = view_;
        view_ = nullptr;
        v->release();
    }
}

// System ticks, node observers and the stats switch are not touched and carry over to the next
// use.
void Director::reset() {
    purge();
    endRequested_ = false;
    animating_ = true;
    accumulator_ = 0.0;
    frameCount_ = 0;
    droppedUpdates_ = 0;
    sendCleanupToScene_ = false;
    animationInterval_ = 1.0 / 60.0;
    contentScaleFactor_ = 1.0f;
    clearColor_ = Color4F(0, 0, 0, 1);
}

}  // namespace eng
