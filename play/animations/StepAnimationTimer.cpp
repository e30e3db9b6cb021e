/*
 * Turns a duration into a number of steps and adds an increment to the steps done at every
 * nextStep. Scale and minimum duration act on the increment alone, while the total comes from
 * duration and step length, so a new scale changes the pace of a running effect and not its total.
 */
#include "play/animations/StepAnimationTimer.h"

StepAnimationTimer* StepAnimationTimer::create() {
    return eng::createAutoreleased<StepAnimationTimer>();
}

bool StepAnimationTimer::init() {
    scale = 1.0f;
    stepIncrement = duration < minimumDuration ? duration / minimumDuration : 1.0f;
    return true;
}

void StepAnimationTimer::initWithDuration(float newDuration, float newStepLength) {
    duration = newDuration;
    stepLength = newStepLength;
    scale = 1.0f;
    minimumDuration = 0.0f;
    // A negative duration follows init's rule with no minimum: minus infinity.
    stepIncrement = duration < minimumDuration ? duration / minimumDuration : 1.0f;
    restart();
}

void StepAnimationTimer::restartWithDuration(float newDuration, float newStepLength) {
    duration = newDuration;
    stepLength = newStepLength;
    calculateInvertScale();
    restart();
}

void StepAnimationTimer::setScale(float newScale) {
    scale = newScale;
    // A scale of 2 adds half a step per call, so the effect takes twice as many calls.
    stepIncrement = duration * newScale < minimumDuration ? duration / minimumDuration : 1.0f / newScale;
}

void StepAnimationTimer::calculateInvertScale() {
    // With duration 0.5, scale 1 and minimum 2 the divisor is 4: each call counts a quarter step,
    // which stretches the effect to the minimum.
    stepIncrement = 1.0f / (scale * duration < minimumDuration ? minimumDuration / duration : scale);
}

void StepAnimationTimer::restart() {
    finished = false;
    elapsedSteps = 0.0f;
    totalSteps = duration * (1.0f / stepLength);
}

void StepAnimationTimer::nextStep() {
    elapsedSteps += stepIncrement;
    if (elapsedSteps >= totalSteps) finished = true;
}

float StepAnimationTimer::percent() const {
    return elapsedSteps / totalSteps;
}
