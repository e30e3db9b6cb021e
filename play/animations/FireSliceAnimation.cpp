/*
 * Feeds one burst of fire per draw through a handle, which the destructor releases.
 */
#include "play/animations/FireSliceAnimation.h"

FireSliceAnimation::~FireSliceAnimation() {
    fireAnimation.letGo();
}

FireSliceAnimation* FireSliceAnimation::create() {
    return eng::createAutoreleased<FireSliceAnimation>();
}

void FireSliceAnimation::draw(float, eng::Vec2 point) {
    fireAnimation.createFire(lineWidth, point);
}
