#pragma once

#include "engine/action/Action.h"

namespace eng {

// Ease curves over t in 0..1 with a rate r > 0 (a rate that is not positive and finite acts as 1):
//   ease in:  f(t) = t^r        (r = 2: starts slow, f(1/2) = 1/4)
//   ease out: f(t) = t^(1/r)    (r = 2: starts fast, f(1/2) = 0.7071)
// Both keep f(0) = 0 and f(1) = 1.
float easeInValue(float t, float rate);
float easeOutValue(float t, float rate);

// Runs an interval action with its fraction passed through an ease curve. The inner action is
// retained; its duration is the ease's duration.
class EaseRateAction : public ActionInterval {
  public:
    ~EaseRateAction() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    ActionInterval* inner() const { return inner_; }
    float rate() const { return rate_; }

  protected:
    bool initWithAction(ActionInterval* inner, float rate);
    ActionInterval* inner_ = nullptr;
    float rate_ = 1.0f;
};

class EaseIn : public EaseRateAction {
  public:
    // Autoreleased; null when `inner` is null.
    static EaseIn* create(ActionInterval* inner, float rate);
    void update(float t) override;
    bool init(ActionInterval* inner, float rate) { return initWithAction(inner, rate); }
};

class EaseOut : public EaseRateAction {
  public:
    // Autoreleased; null when `inner` is null.
    static EaseOut* create(ActionInterval* inner, float rate);
    void update(float t) override;
    bool init(ActionInterval* inner, float rate) { return initWithAction(inner, rate); }
};

}  // namespace eng
