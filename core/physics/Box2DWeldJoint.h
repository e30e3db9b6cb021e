#pragma once

#include "core/physics/Box2DJoint.h"

// Glues two bodies at an anchor; a frequency of 0 makes the weld rigid.
class Box2DWeldJoint : public Box2DJoint {
  public:
    Box2DWeldJoint() = default;
    ~Box2DWeldJoint() override = default;

    static Box2DWeldJoint* create();

    bool init() override;
    Box2DWeldJoint* copy() override;
    void copyFrom(const Box2DWeldJoint* other);

    float referenceAngle = 0.0f;  // radians
    float frequencyHz = 0.0f;
    float dampingRatio = 0.0f;
};
