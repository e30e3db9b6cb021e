#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/FrameLoop.h"

namespace eng {

class GLView;
class NodeObserver;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Runs the frame loop and owns the engine's services (scheduler, renderer, texture cache).
//
// One frame, in this order:
//   1. the main-thread queue (functions posted from other threads);
//   2. the scheduler: node updates, then timers;
//   3. the system ticks (`addSystemTick`, e.g. the action manager), in the order added;
//   4. a pending scene change (run / replace / push / pop take effect here);
//   5. visit and render of the running scene into the view;
//   6. the autorelease pool is drained.
// The game advances in fixed steps of the animation interval (1/60 s): the loop adds up real time
// and runs one step per interval that passed, whatever the display's refresh rate. `mainLoop` is
// the one loop every program runs (the desktop program through its runner); tests drive it with a
// synthetic clock, or step by hand with `stepFrames` (fixed dt) or `advanceTime`.
class Director {
  public:
    static Director* instance();

    // ---- View -----------------------------------------------------------------------------
    // Retains the view, makes its context current and sets up the GL defaults.
    void setView(GLView* view);
    GLView* view() const { return view_; }
    // Design size (points) and the visible part of it; the frame size itself when no view.
    Size winSize() const;
    Size visibleSize() const;
    Vec2 visibleOrigin() const;
    float contentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(float f) { contentScaleFactor_ = f > 0 ? f : 1.0f; }
    void setClearColor(const Color4F& c) { clearColor_ = c; }
    const Color4F& clearColor() const { return clearColor_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    // ---- Scenes ---------------------------------------------------------------------------
    // Each takes effect at the next frame's scene-change step.
    void runWithScene(Scene* scene);
    // Replaces the running scene (the old one is cleaned up).
    void replaceScene(Scene* scene);
    // Keeps the running scene on the stack below the new one.
    void pushScene(Scene* scene);
    // Back to the scene below; popping the last one ends the director.
    void popScene();
    void popToRootScene();
    Scene* runningScene() const { return runningScene_; }
    // Bottom first; the last entry is the running (or next) scene.
    const std::vector<Scene*>& sceneStack() const { return sceneStack_; }
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // ---- Loop -----------------------------------------------------------------------------
    void setAnimationInterval(double seconds);
    double animationInterval() const { return animationInterval_; }
    // Stopped: frames do not advance (background); starting again does not catch up.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }
    // Asks the loop to end: at the next loop turn everything is released and `mainLoop` returns.
    void end();
    bool isEnded() const { return endRequested_; }
    // Frames run since the director started (or was reset).
    uint64_t frameCount() const { return frameCount_; }

    // Runs the loop (see LoopOptions) until `end`, the view closes or the host stops it, then
    // releases everything as `end` describes. Each turn polls the view's events, which the view
    // hands to the engine itself (the desktop window through its event handler).
    void mainLoop(const LoopOptions& options = LoopOptions());
    // Adds real time; runs the whole frames that are due (at most 4; a longer backlog is dropped
    // and counted in `droppedUpdates`), drawing once after them. Answers how many ran.
    int advanceTime(double seconds);
    // Updates dropped because more than 4 were due before a draw.
    uint64_t droppedUpdates() const { return droppedUpdates_; }
    // Real time until the next update is due (one interval while stopped).
    double timeUntilNextUpdate() const;
    // Runs n whole frames with dt = the animation interval, drawing each.
    void stepFrames(int n);
    void stepFrame() { stepFrames(1); }
    // Steps 1-4 of a frame with the given dt (no drawing).
    void tick(float dt);
    // Steps 5-6: visits and renders the running scene, presents, drains the pool.
    void drawScene();

    // ---- Services -------------------------------------------------------------------------
    Scheduler* scheduler() const { return scheduler_.get(); }
    Renderer* renderer() const { return renderer_.get(); }
    TextureCache* textureCache() const { return textureCache_.get(); }
    // Drops textures nobody holds.
    void purgeCachedData();

    // A per-frame engine system run after the scheduler, before the scene change and drawing.
    // Adding a name again replaces its function.
    void addSystemTick(const std::string& name, std::function<void(float dt)> fn);
    void removeSystemTick(const std::string& name);

    // Systems that follow nodes on and off stage (see NodeObserver). Not owned.
    void addNodeObserver(NodeObserver* observer);
    void removeNodeObserver(NodeObserver* observer);
    const std::vector<NodeObserver*>& nodeObservers() const { return nodeObservers_; }

    // Releases scenes, timers, cached textures and GL objects and the view; the director can be
    // used again afterwards with a new view (tests do this between cases).
    void reset();

  private:
    Director();
    void applyPendingScene();
    void purge();

    GLView* view_ = nullptr;
    float contentScaleFactor_ = 1.0f;
    Color4F clearColor_{0, 0, 0, 1};
    bool displayStats_ = false;

    std::vector<Scene*> sceneStack_;  // retained
    Scene* runningScene_ = nullptr;   // retained
    Scene* nextScene_ = nullptr;      // not retained (it is on the stack)
    bool sendCleanupToScene_ = false;

    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool endRequested_ = false;
    double accumulator_ = 0.0;
    uint64_t frameCount_ = 0;
    uint64_t droppedUpdates_ = 0;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<TextureCache> textureCache_;
    struct SystemTick {
        std::string name;
        std::function<void(float)> fn;
    };
    // Shared, so a frame runs a snapshot of the list (a tick may add or remove ticks) without
    // copying names or functions; the snapshot keeps its capacity.
    std::vector<std::shared_ptr<SystemTick>> systemTicks_;
    std::vector<std::shared_ptr<SystemTick>> tickSnapshot_;
    std::vector<NodeObserver*> nodeObservers_;
};

}  // namespace eng
