/*
 * Gives derived effects an empty draw() to override.
 */
#include "play/animations/OutAnimation.h"

OutAnimation* OutAnimation::create() {
    return eng::createAutoreleased<OutAnimation>();
}

void OutAnimation::draw() {}
