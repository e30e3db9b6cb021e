#pragma once

#include "core/base/ForwardRef.h"
#include "core/physics/Box2DContactFilterDescriptor.h"
#include "deps/box2d/box2d_check.h"

// How the fixtures of a shape are built. Presets are made once by their user and every shape
// receives its own copy.
class Box2DFixtureDescriptor : public eng::Ref {
  public:
    Box2DFixtureDescriptor();
    ~Box2DFixtureDescriptor() override = default;

    // A deep copy: the filter description is copied too, never shared.
    ForwardRefPtr<Box2DFixtureDescriptor> copy() const;
    // A definition for `shape` (not owned) with this description's values and no user data.
    b2FixtureDef fixtureDefWithShape(b2Shape* shape) const;

    ForwardRefPtr<Box2DContactFilterDescriptor> contactFilter;  // never empty after construction
    float density = 0.0f;
    float restitution = 0.0f;
    float friction = 0.2f;
    bool isSensor = false;
    // Build a hollow chain along the outline instead of a solid shape (rectangles and polygons).
    bool isChain = false;
};
