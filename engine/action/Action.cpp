/*
 * Keeps the clock of interval actions: each step turns elapsed seconds into a fraction for update
 * and returns the time left over.
 */
#include "engine/action/Action.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0f;
    done_ = false;
}

float ActionInterval::step(float dt) {
    if (done_) return dt;
    if (!(dt > 0.0f) || !std::isfinite(dt)) dt = 0.0f;
    elapsed_ += dt;
    float t = 1.0f;
    // With duration 0.5, a step from 0.4 by 0.25 ends at t = 1 and returns about 0.15; a zero
    // duration finishes on its first step.
    if (duration_ > 0.0f && elapsed_ + kTimeTolerance < duration_) {
        t = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    } else {
        done_ = true;
    }
    update(t);
    return done_ ? std::max(0.0f, elapsed_ - duration_) : 0.0f;
}

}  // namespace eng
