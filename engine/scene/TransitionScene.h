#pragma once

#include "engine/core/Scene.h"

namespace eng {

// A scene that shows the change from the running scene (outgoing) to another (incoming) over a
// duration, then hands its place on the director's stack to the incoming scene.
//
// Use: `director->pushScene(SlideInFromBottom::create(0.3f, next))` keeps the running scene
// below; `replaceScene(transition)` drops it. The incoming scene may already be on the stack
// (a scene below the running one): it is shown without being entered twice.
//
// Order of calls: when the transition comes on stage the incoming scene enters (`onEnter`);
// the outgoing one stays on stage while it is shown. At the end (`finish`, after `duration`) the
// director replaces the transition's stack slot with the incoming scene; in the next scene change
// the transition leaves the stage (`onExit`): the outgoing scene exits, then the incoming scene's
// `onEnterTransitionDidFinish` runs.
//
// Subclassing: override `startAnimation` to move the two scenes; override `onExit` as the exit
// hook, calling `TransitionScene::onExit()` first (the stack then holds the incoming scene in the
// transition's place, so a subclass may pop scenes there).
class TransitionScene : public Scene {
  public:
    // Autoreleased; null without an incoming scene.
    static TransitionScene* create(float duration, Scene* incoming);
    ~TransitionScene() override;

    bool init(float duration, Scene* incoming);
    bool isTransition() const override { return true; }

    Scene* inScene() const { return in_; }
    // The scene that was running when the transition was made (null when none was).
    Scene* outScene() const { return out_; }
    float duration() const { return duration_; }
    // Whether `finish` has run: the incoming scene holds the transition's place on the stack.
    bool isFinished() const { return finished_; }

    // Ends the transition now (called by its own timer at the end of the duration; once).
    virtual void finish();

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

  protected:
    // Called once both scenes are on stage at the start; moves them with actions.
    virtual void startAnimation() {}
    // Which scene is drawn on top (the incoming one unless a subclass says otherwise).
    virtual bool incomingOnTop() const { return true; }

  private:
    Scene* in_ = nullptr;   // retained
    Scene* out_ = nullptr;  // retained
    float duration_ = 0.0f;
    bool finished_ = false;
};

// The incoming scene slides in from below the screen (or from above) to (0, 0) over the
// duration, linearly, drawn over the outgoing scene, which stays where it is.
class SlideInTransition : public TransitionScene {
  public:
    enum class From { Bottom, Top };
    // Autoreleased.
    static SlideInTransition* create(float duration, Scene* incoming, From from);
    bool init(float duration, Scene* incoming, From from);

  protected:
    void startAnimation() override;

  private:
    From from_ = From::Bottom;
};

// The system's two slide-ins, 0.3 s as it uses them. Each is also a transition kind of its own,
// `init(duration, incoming)`, that a transition template can derive from.
class SlideInFromBottom : public SlideInTransition {
  public:
    static SlideInTransition* create(float duration, Scene* incoming) {
        return createAutoreleased<SlideInFromBottom>(duration, incoming);
    }
    bool init(float duration, Scene* incoming) { return SlideInTransition::init(duration, incoming, From::Bottom); }
};
class SlideInFromTop : public SlideInTransition {
  public:
    static SlideInTransition* create(float duration, Scene* incoming) {
        return createAutoreleased<SlideInFromTop>(duration, incoming);
    }
    bool init(float duration, Scene* incoming) { return SlideInTransition::init(duration, incoming, From::Top); }
};

}  // namespace eng
