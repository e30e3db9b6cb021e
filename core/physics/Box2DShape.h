#pragma once

#include "core/base/ForwardRef.h"
#include "core/physics/Box2DBodyDescriptor.h"
#include "core/physics/Box2DFixtureDescriptor.h"

class Box2DWorld;

// Physics side of every shape: the descriptions a world builds the body from and, once a world
// has accepted the shape, the links to its Box2D body, fixture and world. Ratios passed to the
// operations are shape units per physics unit.
class Box2DShape : public eng::Ref {
  public:
    Box2DShape() = default;
    ~Box2DShape() override;

    // Releases both descriptions and forgets the body, fixture and world.
    virtual bool init();
    virtual bool isValidForBox2D(float ratio);

    // Replaces each description that `other` has with a fresh copy of it (one it lacks leaves this
    // shape's own in place). Links stay: two shapes must never name one Box2D body, which both
    // would later destroy.
    void copyFrom(const Box2DShape* other);

    ForwardRefPtr<Box2DBodyDescriptor> bodyDescriptor;
    ForwardRefPtr<Box2DFixtureDescriptor> fixtureDescriptor;
    // Not owned. A composed shape's children get only a fixture; the body is the composed shape's.
    b2Body* body = nullptr;
    b2Fixture* fixture = nullptr;  // valid only while the body exists
    Box2DWorld* world = nullptr;   // cleared by init and when its world detaches the shape
};
