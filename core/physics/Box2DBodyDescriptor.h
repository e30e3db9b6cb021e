#pragma once

#include "core/base/ForwardRef.h"
#include "deps/box2d/box2d_check.h"

#include <cstdint>

// How a shape's Box2D body is built. Bodies start awake and enabled with zero velocity; position,
// angle and user data come from the shape.
class Box2DBodyDescriptor : public eng::Ref {
  public:
    ~Box2DBodyDescriptor() override = default;

    // New descriptions with the defaults and the given type; the reference holds the only count.
    static ForwardRefPtr<Box2DBodyDescriptor> staticBody();
    static ForwardRefPtr<Box2DBodyDescriptor> dynamicBody();
    static ForwardRefPtr<Box2DBodyDescriptor> kinematicBody();

    ForwardRefPtr<Box2DBodyDescriptor> copy() const;
    // A definition with `type` and this description's damping, gravity, sleep, rotation and bullet
    // settings; everything else zero, awake and enabled.
    b2BodyDef bodyDefWithType(b2BodyType bodyType) const;

    int32_t type = b2_dynamicBody;  // 0 static, 1 kinematic, 2 dynamic
    float angularDamping = 0.0f;
    float linearDamping = 0.0f;
    float gravityScale = 1.0f;
    bool allowSleep = false;
    bool fixedRotation = false;
    bool bullet = false;
};
