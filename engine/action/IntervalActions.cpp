/*
 * Moves, fades and scales a node by blending from a start value to an end value. init stores the
 * end and the duration, startWithTarget reads the start from the node, and update writes the blend
 * for its fraction, so update needs a start before it. Without a target, update does nothing.
 */
#include "engine/action/IntervalActions.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float lerp(float a, float b, float t) {
    // The end is returned as it is from 1 on, so float rounding cannot leave the node slightly off
    // it.
    return t >= 1.0f ? b : a + (b - a) * t;
}
}  // namespace

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->position();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return MoveTo::init(duration, delta);
}

void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    // Needs the start MoveTo has just read, and replaces the delta that init left in end_: from x
    // 10 with a delta of 5 the end is 15, and a restart there ends at 20.
    end_ = start_ + delta_;
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->opacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // A fraction below 0 can overshoot: from 200 to 100 at -1 gives 300, which would wrap to 44 in
    // a byte without the clamp.
    const float value = std::clamp(lerp(start_, end_, t), 0.0f, 255.0f);
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        startX_ = target->scaleX();
        startY_ = target->scaleY();
    }
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

}  // namespace eng
