/*
 * Moves one explosion element through its life, a frame at a time. The creator calls init, then
 * fills in the public fields; each step turns the frame count into a fraction of the current
 * duration and derives placement, colour and opacity from it, and draw shows the result. A flash
 * ends after its growth, while a puff goes on to a second phase with its own count. Setting
 * finished is the signal for the owning animation to take the element out.
 */
#include "core/effects/ExplosionFire.h"

#include "core/colors/ColorManager.h"
#include "core/effects/FireAnimation.h"
#include "core/geometry/GeometryHelpers.h"

namespace {

float progress(int step, int duration) {
    // A duration of 0 or less counts as complete, which also avoids the division by zero.
    return duration > 0 ? static_cast<float>(step) / static_cast<float>(duration) : 1.0f;
}

}  // namespace

void ExplosionFire::init() {
    makePolygon(3);
    finished = false;
    currentStep = 0;
    phase = 0;
}

void ExplosionFire::clearForReuse() {
    // init resets just the finished flag and the counters, so the other fields must be cleared
    // here or a reused puff could start with values of its previous life.
    FireCompatible::clearForReuse();
    opacity = 0.0f;
    currentStep = 0;
    phase = 0;
    phaseEndColor = Utils::ColorManagerColor();
    startPosition = eng::Vec2();
    endPosition = eng::Vec2();
    growDuration = 0;
    fadeDuration = 0;
    maximumScale = 0.0f;
    velocity = eng::Vec2();
    scaleGrowth = 0.0f;
    flashScale = 0.0f;
    baseOpacity = 0.0f;
    isFlash = false;
}

void ExplosionFire::step() {
    if (!polygon) return;
    auto gradientColour = [this](float t) {
        if (!animation) return polygon->color;
        const Utils::GradientManager& gradient = animation->gradient;
        return gradient.colorStructForStep(static_cast<int>(t * static_cast<float>(gradient.stepCount)));
    };
    if (isFlash) {
        ++currentStep;
        // The count goes up first, so with 20 frames t runs from 0.05 to 1; at frame 10 the flash
        // has half its scale and half its opacity.
        float t = progress(currentStep, growDuration);
        polygon->color = gradientColour(t);
        polygon->position = startPosition;
        polygon->scaleX = polygon->scaleY = t * flashScale;
        opacity = (1.0f - t) * baseOpacity;
        if (currentStep >= growDuration) finished = true;
        return;
    }
    if (phase == 0) {
        ++currentStep;
        float t = progress(currentStep, growDuration);
        polygon->color = gradientColour(t);
        polygon->position = Utils::barycenterOfPointA(startPosition, endPosition, t);
        // Growth starts from a quarter of the full scale: with 8 frames the first one shows 0.75 *
        // 0.125 + 0.25 = 0.34 of it.
        polygon->scaleX = polygon->scaleY = (0.75f * t + 0.25f) * maximumScale;
        opacity = baseOpacity;
        if (currentStep >= growDuration) {
            // The colour reached here is kept as the fixed starting point of the next phase's
            // blend, because polygon->color is overwritten on each later step.
            phaseEndColor = polygon->color;
            currentStep = 0;
            phase = 1;
        }
    } else if (phase == 1) {
        ++currentStep;
        float t = progress(currentStep, fadeDuration);
        polygon->position = polygon->position + velocity;
        opacity = (1.0f - t) * baseOpacity;
        polygon->scaleX += scaleGrowth;
        polygon->scaleY = polygon->scaleX;
        Utils::ColorManagerColor target = animation ? animation->secondColor : phaseEndColor;
        polygon->color = Utils::ColorManager::addColorToColorWithAlpa(target, phaseEndColor, t);
        if (currentStep >= fadeDuration) finished = true;
    }
}

void ExplosionFire::draw() {
    drawWithOpacity(opacity, 0);
}
