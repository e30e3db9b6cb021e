#pragma once

#include "deps/box2d/box2d_check.h"

class Box2DWorld;

// Box2D's filter, listener and destruction hooks, each forwarding to the world that owns it.
// Box2D calls them synchronously inside a step or a body's destruction.

class Box2DWorldContactFilter : public b2ContactFilter {
  public:
    explicit Box2DWorldContactFilter(Box2DWorld* owner) : world(owner) {}
    ~Box2DWorldContactFilter() override = default;

    // The filter delegate's answer; true without one (Box2D's own filter rule is not applied).
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    Box2DWorld* world;
};

class Box2DWorldContactListener : public b2ContactListener {
  public:
    explicit Box2DWorldContactListener(Box2DWorld* owner) : world(owner) {}
    ~Box2DWorldContactListener() override = default;

    // Forwarded to the listener delegate, dropped without one.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    Box2DWorld* world;
};

class Box2DWorldDestructionListener : public b2DestructionListener {
  public:
    explicit Box2DWorldDestructionListener(Box2DWorld* owner) : world(owner) {}
    ~Box2DWorldDestructionListener() override = default;

    // A joint Box2D destroys with one of its bodies: its description loses the link and leaves
    // the world's joints.
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;

    Box2DWorld* world;
};
