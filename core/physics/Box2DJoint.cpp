/*
 * Holds the settings common to joints and takes a built joint out of its world on destruction.
 */
#include "core/physics/Box2DJoint.h"

#include "core/physics/Box2DWorld.h"

Box2DJoint::~Box2DJoint() {
    // Without both a Box2D joint and a world there is nothing to detach.
    if (box2dJoint && world) world->detachJoint(this);
    box2dJoint = nullptr;
}

Box2DJoint* Box2DJoint::create() {
    return eng::createAutoreleased<Box2DJoint>();
}

bool Box2DJoint::init() {
    type = TypeNone;
    collideConnected = false;
    world = nullptr;
    box2dJoint = nullptr;
    shapeA = shapeB = nullptr;
    localAnchorA = localAnchorB = anchorA = anchorB = eng::Vec2(0, 0);
    return true;
}

Box2DJoint* Box2DJoint::copy() {
    Box2DJoint* joint = create();
    joint->copyBaseFrom(this);
    return joint;
}

void Box2DJoint::setLocalAnchorA(eng::Vec2 anchor) {
    localAnchorA = anchor;
}

// Copies settings only: the type, shapes, world, Box2D joint, `anchorA` and `anchorB` are left
// out. `other` must not be null.
void Box2DJoint::copyBaseFrom(const Box2DJoint* other) {
    collideConnected = other->collideConnected;
    localAnchorA = other->localAnchorA;
    localAnchorB = other->localAnchorB;
}
