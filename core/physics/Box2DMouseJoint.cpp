/*
 * Sets up and duplicates mouse joint settings and, once a world has built the Box2D joint, passes
 * it new targets in physics units.
 */
#include "core/physics/Box2DMouseJoint.h"

#include "core/physics/Box2DWorld.h"

Box2DMouseJoint* Box2DMouseJoint::create() {
    return eng::createAutoreleased<Box2DMouseJoint>();
}

bool Box2DMouseJoint::init() {
    Box2DJoint::init();
    type = TypeMouse;
    collideConnected = true;
    frequencyHz = dampingRatio = maxForce = 0.0f;
    targetShape = nullptr;
    target = eng::Vec2(0, 0);
    return true;
}

Box2DMouseJoint* Box2DMouseJoint::copy() {
    Box2DMouseJoint* joint = create();
    joint->copyFrom(this);
    return joint;
}

void Box2DMouseJoint::copyFrom(const Box2DMouseJoint* other) {
    if (!other || other == this) return;
    copyBaseFrom(other);
    frequencyHz = other->frequencyHz;
    dampingRatio = other->dampingRatio;
    maxForce = other->maxForce;
}

b2MouseJoint* Box2DMouseJoint::mouseJoint() const {
    // The cast is unchecked, so box2dJoint must be null or point to a b2MouseJoint.
    return static_cast<b2MouseJoint*>(box2dJoint);
}

void Box2DMouseJoint::setTarget(eng::Vec2 point) {
    // At a world ratio of 32, a point at (64, 32) reaches Box2D as (2, 1).
    if (!box2dJoint || !world) return;
    mouseJoint()->SetTarget(world->addRatioToPoint(point));
}
