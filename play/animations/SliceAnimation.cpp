/*
 * Steps the clock before placing the head, so the first head drawn is already one step along.
 */
#include "play/animations/SliceAnimation.h"

#include "core/geometry/GeometryHelpers.h"

void SliceAnimation::draw() {
    nextStep();
    const float p = percent();
    draw(p, Utils::barycenter(startPoint, endPoint, p));
}

void SliceAnimation::draw(float, eng::Vec2) {}
