#include "engine/ui/ScrollAxis.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kDragResistance = 0.5f;     // share of the finger's move kept past an edge
constexpr float kFriction = 4.0f;           // glide speed decays as exp(-kFriction × t)
constexpr float kEdgeFriction = 24.0f;      // ... and much faster past an edge
constexpr float kSpring = 12.0f;            // spring back closes exp(-kSpring × t) of the gap
constexpr float kStopSpeed = 8.0f;          // points per second under which a glide stops
constexpr float kSettle = 0.5f;             // points from the edge at which a spring snaps home
constexpr float kVelocitySmoothing = 0.6f;  // weight of the newest drag sample

}  // namespace

void ScrollAxis::setRange(float minimum, float maximum) {
    min_ = std::min(minimum, maximum);
    max_ = std::max(minimum, maximum);
    if (!dragging_ && !gliding_) pos_ = clampToRange(pos_);
}

float ScrollAxis::clampToRange(float p) const {
    return std::clamp(p, min_, max_);
}

float ScrollAxis::overshoot() const {
    if (pos_ < min_) return pos_ - min_;
    if (pos_ > max_) return pos_ - max_;
    return 0.0f;
}

void ScrollAxis::setPosition(float p) {
    pos_ = clampToRange(p);
    velocity_ = 0.0f;
    gliding_ = false;
}

void ScrollAxis::beginDrag() {
    dragging_ = true;
    gliding_ = false;
    velocity_ = 0.0f;
}

void ScrollAxis::dragBy(float delta, float dt) {
    if (!dragging_) beginDrag();
    const float before = pos_;
    if (bounce_) {
        // Past an edge (or going past it) the content follows at half the finger's speed.
        float target = pos_ + delta;
        if (target > max_ && delta > 0)
            target = std::max(pos_, max_) + (target - std::max(pos_, max_)) * kDragResistance;
        if (target < min_ && delta < 0)
            target = std::min(pos_, min_) + (target - std::min(pos_, min_)) * kDragResistance;
        pos_ = target;
    } else {
        pos_ = clampToRange(pos_ + delta);
    }
    if (dt > 0.0f) {
        const float sample = (pos_ - before) / dt;
        velocity_ = velocity_ == 0.0f ? sample : velocity_ + (sample - velocity_) * kVelocitySmoothing;
    }
}

void ScrollAxis::endDrag() {
    dragging_ = false;
    if (!inertia_) velocity_ = 0.0f;
    gliding_ = std::fabs(velocity_) >= kStopSpeed || overshoot() != 0.0f;
    if (!gliding_) velocity_ = 0.0f;
}

bool ScrollAxis::step(float dt) {
    if (!gliding_ || dt <= 0.0f) return gliding_;
    pos_ += velocity_ * dt;
    const float over = overshoot();
    if (over == 0.0f) {
        velocity_ *= std::exp(-kFriction * dt);
        if (std::fabs(velocity_) < kStopSpeed) {
            velocity_ = 0.0f;
            gliding_ = false;
        }
        return gliding_;
    }
    if (!bounce_) {
        pos_ = clampToRange(pos_);
        velocity_ = 0.0f;
        gliding_ = false;
        return false;
    }
    // Past an edge: the remaining speed dies fast, then the spring pulls back to the edge.
    velocity_ *= std::exp(-kEdgeFriction * dt);
    const bool outward = (over > 0.0f) == (velocity_ > 0.0f);
    if (!outward || std::fabs(velocity_) < kStopSpeed) {
        velocity_ = 0.0f;
        const float edge = over > 0.0f ? max_ : min_;
        pos_ = edge + (pos_ - edge) * std::exp(-kSpring * dt);
        if (std::fabs(pos_ - edge) < kSettle) {
            pos_ = edge;
            gliding_ = false;
        }
    }
    return gliding_;
}

}  // namespace eng
