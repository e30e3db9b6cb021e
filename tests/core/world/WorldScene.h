// Small scenes for the world tests: physics shapes with their descriptions, at a play-view ratio.
#pragma once

#include "core/physics/Box2DCircle.h"
#include "core/physics/Box2DComposedShape.h"
#include "core/physics/Box2DPolygon.h"
#include "core/physics/Box2DRectangle.h"
#include "core/physics/Box2DRevoluteJoint.h"
#include "core/physics/Box2DRopeJoint.h"
#include "core/physics/Box2DWorld.h"
#include "core/shapes/Line.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scene {

constexpr float kRatio = 60.0f;

inline ForwardRefPtr<Box2DWorld> makeWorld(float ratio = kRatio) {
    ForwardRefPtr<Box2DWorld> world = AssignForwardRef(new Box2DWorld(b2Vec2(0.0f, -9.81f)));
    world->ratio = ratio;
    return world;
}

inline void describe(Shapes::Shape* shape, bool dynamic, bool chain = false) {
    shape->bodyDescriptor = dynamic ? Box2DBodyDescriptor::dynamicBody() : Box2DBodyDescriptor::staticBody();
    shape->fixtureDescriptor = AssignForwardRef(new Box2DFixtureDescriptor());
    shape->fixtureDescriptor->density = 1.0f;
    shape->fixtureDescriptor->isChain = chain;
}

// Builders hand back the only reference: dropping it destroys the shape.

// A box polygon of w x h shape units centred on its local origin.
inline ForwardRefPtr<Box2DPolygon> box(float w, float h, eng::Vec2 at, bool dynamic) {
    eng::AutoreleasePool::Scope own;
    ForwardRefPtr<Box2DPolygon> polygon = Box2DPolygon::create();
    polygon->setAsBoxOfSize(eng::Size(w, h));
    polygon->position = at;
    describe(polygon.get(), dynamic);
    return polygon;
}

inline ForwardRefPtr<Box2DCircle> ball(float radius, eng::Vec2 at, bool dynamic = true) {
    eng::AutoreleasePool::Scope own;
    ForwardRefPtr<Box2DCircle> circle = Box2DCircle::create();
    circle->radius = radius;
    circle->position = at;
    describe(circle.get(), dynamic);
    return circle;
}

inline int fixtureCount(b2Body* body) {
    int n = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

inline Shapes::Shape* userShape(b2Fixture* fixture) {
    return reinterpret_cast<Shapes::Shape*>(fixture->GetUserData().pointer);
}

inline Shapes::Shape* userShape(b2Body* body) {
    return reinterpret_cast<Shapes::Shape*>(body->GetUserData().pointer);
}

inline void stepTimes(Box2DWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) world.step();
}

struct Fixture : testing::Test {
    eng::AutoreleasePool::Scope pool;
    ForwardRefPtr<Box2DWorld> world = makeWorld();

    // Callbacks and delegates usually capture the test's locals, gone before the world goes.
    void TearDown() override {
        world->didAddJointCallback = nullptr;
        world->willRemoveJointCallback = nullptr;
        world->didAddShapeCallback = nullptr;
        world->willRemoveShapeCallback = nullptr;
        world->contactFilterDelegate = nullptr;
        world->contactListenerDelegate = nullptr;
    }
};

}  // namespace scene
