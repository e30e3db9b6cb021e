#pragma once

#include "core/physics/Box2DJoint.h"

// Pulls targetShape towards target with a soft spring. The world anchors it on a static body of
// its own that stays until the world goes. Copies take the spring, not the shape or target.
class Box2DMouseJoint : public Box2DJoint {
  public:
    Box2DMouseJoint() = default;
    ~Box2DMouseJoint() override = default;

    static Box2DMouseJoint* create();

    bool init() override;
    Box2DMouseJoint* copy() override;
    void copyFrom(const Box2DMouseJoint* other);
    // The Box2D joint, or null before the world has built it.
    b2MouseJoint* mouseJoint() const;
    // Moves the Box2D target (shape units); the target field keeps its value.
    void setTarget(eng::Vec2 point);

    float frequencyHz = 0.0f;
    float dampingRatio = 0.0f;
    float maxForce = 0.0f;
    Shapes::Shape* targetShape = nullptr;  // not owned
    eng::Vec2 target;                      // shape units
};
