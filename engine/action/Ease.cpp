/*
 * Bends the progress of a wrapped interval action: update puts the fraction through a power curve
 * and hands the result to the inner action's update. Start and stop are passed on too, without a
 * null check, so init must have succeeded before either is called.
 */
#include "engine/action/Ease.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float usableRate(float rate) {
    return std::isfinite(rate) && rate > 0.0f ? rate : 1.0f;
}
float clampUnit(float t) {
    // std::clamp would let a NaN through, so it becomes 0; infinity also gives 0, not 1.
    return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

float easeInValue(float t, float rate) {
    return std::pow(clampUnit(t), usableRate(rate));
}

float easeOutValue(float t, float rate) {
    // usableRate never returns 0, so this cannot divide by zero.
    return std::pow(clampUnit(t), 1.0f / usableRate(rate));
}

EaseRateAction::~EaseRateAction() {
    if (inner_) inner_->release();
}

bool EaseRateAction::initWithAction(ActionInterval* inner, float rate) {
    if (!inner) return false;
    inner_ = inner;
    inner_->retain();
    rate_ = usableRate(rate);
    return initWithDuration(inner->duration());
}

void EaseRateAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseRateAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    return createAutoreleased<EaseIn>(inner, rate);
}

void EaseIn::update(float t) {
    inner_->update(easeInValue(t, rate_));
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    return createAutoreleased<EaseOut>(inner, rate);
}

void EaseOut::update(float t) {
    inner_->update(easeOutValue(t, rate_));
}

}  // namespace eng
