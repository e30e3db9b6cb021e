#pragma once

#include "core/physics/Box2DJoint.h"

// A pin: the two bodies turn about a shared anchor, optionally limited or driven by a motor.
// Angles and motor values reach Box2D unscaled.
class Box2DRevoluteJoint : public Box2DJoint {
  public:
    Box2DRevoluteJoint() = default;
    ~Box2DRevoluteJoint() override = default;

    static Box2DRevoluteJoint* create();

    bool init() override;
    Box2DRevoluteJoint* copy() override;
    void copyFrom(const Box2DRevoluteJoint* other);
    // The bodies can no longer turn against each other; the motor stays as it is.
    void setFixed();

    float referenceAngle = 0.0f;  // radians
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    float maxMotorTorque = 0.0f;
    float motorSpeed = 0.0f;  // radians per second
    bool enableLimit = false;
    bool enableMotor = false;
};
