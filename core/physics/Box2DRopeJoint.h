#pragma once

#include "core/physics/Box2DJoint.h"

// Limits the distance between two anchors to maxLength; slack below it (a rope, not a rod).
class Box2DRopeJoint : public Box2DJoint {
  public:
    Box2DRopeJoint() = default;
    ~Box2DRopeJoint() override = default;

    static Box2DRopeJoint* create();

    bool init() override;
    Box2DRopeJoint* copy() override;
    void copyFrom(const Box2DRopeJoint* other);

    float maxLength = 0.0f;  // shape units
};
