/*
 * Flips a sideways offset at fixed fractions of the timer's run.
 */
#include "minigames/flappy/FlappyShakeAnimation.h"

namespace {
constexpr float kSwitchEvery = 0.15f;
}

FlappyShakeAnimation* FlappyShakeAnimation::create() {
    return eng::createAutoreleased<FlappyShakeAnimation>();
}

bool FlappyShakeAnimation::init() {
    return StepAnimationTimer::init();
}

void FlappyShakeAnimation::restart() {
    StepAnimationTimer::restart();
    nextSwitchPoint = kSwitchEvery;
}

void FlappyShakeAnimation::nextStep() {
    StepAnimationTimer::nextStep();
    // At most one flip a step: at 0.16 the sign changes and the next point becomes 0.30.
    if (percent() >= nextSwitchPoint) {
        nextSwitchPoint += kSwitchEvery;
        offset = -offset;
    }
}
