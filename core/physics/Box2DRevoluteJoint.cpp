/*
 * Sets up and duplicates pin joint settings; nothing here touches a Box2D joint that has already
 * been built.
 */
#include "core/physics/Box2DRevoluteJoint.h"

Box2DRevoluteJoint* Box2DRevoluteJoint::create() {
    return eng::createAutoreleased<Box2DRevoluteJoint>();
}

bool Box2DRevoluteJoint::init() {
    Box2DJoint::init();
    type = TypeRevolute;
    referenceAngle = lowerAngle = upperAngle = maxMotorTorque = motorSpeed = 0.0f;
    enableLimit = enableMotor = false;
    return true;
}

Box2DRevoluteJoint* Box2DRevoluteJoint::copy() {
    Box2DRevoluteJoint* joint = create();
    joint->copyFrom(this);
    return joint;
}

void Box2DRevoluteJoint::copyFrom(const Box2DRevoluteJoint* other) {
    if (!other || other == this) return;
    copyBaseFrom(other);
    referenceAngle = other->referenceAngle;
    lowerAngle = other->lowerAngle;
    upperAngle = other->upperAngle;
    maxMotorTorque = other->maxMotorTorque;
    motorSpeed = other->motorSpeed;
    enableLimit = other->enableLimit;
    enableMotor = other->enableMotor;
}

void Box2DRevoluteJoint::setFixed() {
    // Box2D measures the joint angle relative to referenceAngle, so limits of 0 and 0 hold that
    // angle: with referenceAngle 0.5, body B stays turned 0.5 radians from body A.
    enableLimit = true;
    lowerAngle = 0.0f;
    upperAngle = 0.0f;
}
