#pragma once

#include "engine/action/Action.h"

#include <functional>

namespace eng {

// Waits for its duration and changes nothing.
class DelayTime : public ActionInterval {
  public:
    // Autoreleased. Seconds; a negative or non-finite duration acts as 0.
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
};

// Calls a function once, on its first step, and is done.
class CallFunc : public FiniteTimeAction {
  public:
    // Autoreleased.
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void startWithTarget(Node* target) override;
    float step(float dt) override;
    bool isDone() const override { return called_; }

  private:
    std::function<void()> fn_;
    bool called_ = false;
};

}  // namespace eng
