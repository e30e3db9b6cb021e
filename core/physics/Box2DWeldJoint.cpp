/*
 * Sets up and duplicates weld joint settings: a copy starts from a fresh init, then takes the
 * shared fields through copyBaseFrom and the weld's own three values after them.
 */
#include "core/physics/Box2DWeldJoint.h"

Box2DWeldJoint* Box2DWeldJoint::create() {
    return eng::createAutoreleased<Box2DWeldJoint>();
}

bool Box2DWeldJoint::init() {
    Box2DJoint::init();
    type = TypeWeld;
    referenceAngle = frequencyHz = dampingRatio = 0.0f;
    return true;
}

Box2DWeldJoint* Box2DWeldJoint::copy() {
    Box2DWeldJoint* joint = create();
    joint->copyFrom(this);
    return joint;
}

void Box2DWeldJoint::copyFrom(const Box2DWeldJoint* other) {
    if (!other || other == this) return;
    copyBaseFrom(other);
    referenceAngle = other->referenceAngle;
    frequencyHz = other->frequencyHz;
    dampingRatio = other->dampingRatio;
}
