/*
 * Sets up and duplicates rope joint settings, starting each copy from a fresh init.
 */
#include "core/physics/Box2DRopeJoint.h"

Box2DRopeJoint* Box2DRopeJoint::create() {
    return eng::createAutoreleased<Box2DRopeJoint>();
}

bool Box2DRopeJoint::init() {
    Box2DJoint::init();
    type = TypeRope;
    // The two joined bodies may still collide with each other.
    collideConnected = true;
    maxLength = 0.0f;
    return true;
}

Box2DRopeJoint* Box2DRopeJoint::copy() {
    Box2DRopeJoint* joint = create();
    joint->copyFrom(this);
    return joint;
}

void Box2DRopeJoint::copyFrom(const Box2DRopeJoint* other) {
    if (!other || other == this) return;
    copyBaseFrom(other);
    maxLength = other->maxLength;
}
