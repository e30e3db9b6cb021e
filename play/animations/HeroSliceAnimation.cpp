/*
 * Moves a borrowed picture along the stroke, advancing the clock before reading percent() so that
 * each draw shows the new place.
 */
#include "play/animations/HeroSliceAnimation.h"

#include "core/geometry/GeometryHelpers.h"

HeroSliceAnimation::~HeroSliceAnimation() {
    if (heroNode) heroNode->setVisible(false);
}

HeroSliceAnimation* HeroSliceAnimation::create() {
    return eng::createAutoreleased<HeroSliceAnimation>();
}

void HeroSliceAnimation::draw() {
    nextStep();
    const eng::Vec2 point = Utils::barycenter(startPoint, endPoint, percent());
    if (!heroNode) return;
    // Mirrored for a stroke running left; a vertical one keeps scale 1.
    heroNode->setScaleX(startPoint.x > endPoint.x ? -1.0f : 1.0f);
    heroNode->setVisible(true);
    heroNode->setPosition(point);
}
