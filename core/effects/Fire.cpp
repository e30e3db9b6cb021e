/*
 * Runs one burning element from initWithDuration to its last frame: each step advances the count,
 * then sets scale and either opacity or gradient colour from the elapsed fraction. The fixedColor
 * flag, set by the creator after initialisation, selects which of the two behaviours applies.
 */
#include "core/effects/Fire.h"

#include "core/effects/FireAnimation.h"

void Fire::initWithDuration(int duration_, float opacity_, float scale) {
    // currentStep is not reset here: it is zero in a new element and was zeroed by clearForReuse
    // in a recycled one.
    duration = duration_;
    baseScale = scale;
    baseOpacity = opacity_;
    opacity = opacity_;
    makePolygon(2);
    if (polygon) {
        polygon->scaleX = scale;
        polygon->scaleY = scale;
    }
}

void Fire::clearForReuse() {
    FireCompatible::clearForReuse();
    currentStep = 0;
    duration = 0;
    baseScale = 0.0f;
    baseOpacity = 0.0f;
    opacity = 0.0f;
}

void Fire::incrementStep() {
    ++currentStep;
    if (currentStep >= duration) finished = true;
}

void Fire::step() {
    // Counting comes before the polygon check, so an element without a polygon still finishes.
    incrementStep();
    float t = duration > 0 ? static_cast<float>(currentStep) / static_cast<float>(duration) : 1.0f;
    if (!polygon) return;
    if (fixedColor) {
        // For example, at step 30 of 60 with a base scale of 0.4, the opacity is half its base and
        // the scale is 0.65.
        opacity = (1.0f - t) * baseOpacity;
        polygon->scaleX = 0.5f * t + baseScale;
        polygon->scaleY = polygon->scaleX;
    } else {
        polygon->scaleX = (1.0f - t) * baseScale;
        polygon->scaleY = polygon->scaleX;
        if (animation) {
            const Utils::GradientManager& gradient = animation->gradient;
            polygon->color =
                gradient.colorStructForStep(static_cast<int>(t * static_cast<float>(gradient.stepCount)));
        }
    }
}

void Fire::draw() {
    drawWithOpacity(opacity, fixedColor ? 0 : 1);
}
