/*
 * Resets and copies a shape's physics side; init only forgets the body and does not destroy it, so
 * a built shape has to be detached first.
 */
#include "core/physics/Box2DShape.h"

Box2DShape::~Box2DShape() = default;

bool Box2DShape::init() {
    bodyDescriptor.reset();
    fixtureDescriptor.reset();
    body = nullptr;
    fixture = nullptr;
    world = nullptr;
    return true;
}

bool Box2DShape::isValidForBox2D(float) {
    return true;
}

void Box2DShape::copyFrom(const Box2DShape* other) {
    if (!other || other == this) return;
    if (other->bodyDescriptor) bodyDescriptor = other->bodyDescriptor->copy();
    if (other->fixtureDescriptor) fixtureDescriptor = other->fixtureDescriptor->copy();
}
