#pragma once

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/scene/TransitionScene.h"

#include <functional>
#include <utility>

// The way back out of a pushed scene (a level, a mini game, an operation): the scene below the
// running one comes back with the transition kind `Transition` (a transition scene with
// `init(duration, incoming)`, the slide-in from the top here), and once the transition has left
// the stage two scenes are popped, its own place and the scene it took off, so that the scene
// below runs again and the one left is released. Then the optional completion runs.
//
// Use: `director->pushScene(pop_scene_with<eng::SlideInFromTop>::create(0.3f))`. Main thread only.
template <class Transition>
class pop_scene_with : public Transition {
  public:
    using Completion = std::function<void()>;

    // Autoreleased; null (one log line) when no scene lies below the running one.
    static pop_scene_with* create(float duration, Completion completion = nullptr) {
        const auto& stack = eng::Director::instance()->sceneStack();
        if (stack.size() < 2) {
            eng::log("pop_scene_with: no scene below the running one to go back to");
            return nullptr;
        }
        auto* transition = new pop_scene_with();
        if (!transition->init(duration, stack[stack.size() - 2])) {
            delete transition;
            return nullptr;
        }
        transition->completion_ = std::move(completion);
        transition->autorelease();
        return transition;
    }

    void setCompletion(Completion completion) { completion_ = std::move(completion); }

    // The exit hook: after the engine's own exit, pops the transition's place and the scene it
    // replaces, then runs the completion. A transition taken off before its end (the director
    // shut down, another scene put in its place) pops nothing.
    void onExit() override {
        Transition::onExit();
        if (!this->isFinished() || popped_) return;
        popped_ = true;
        eng::Director* director = eng::Director::instance();
        director->popScene();
        director->popScene();
        // A copy: the completion may push a scene that ends this transition's life.
        if (Completion completion = completion_) completion();
    }

  private:
    pop_scene_with() = default;

    Completion completion_;
    bool popped_ = false;
};
