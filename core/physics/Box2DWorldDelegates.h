#pragma once

#include "deps/box2d/box2d_check.h"

class Box2DWorld;

// Decides whether two fixtures collide, in place of Box2D's category, mask and group rule.
// The world never deletes through these interfaces.
class Box2DWorldContactFilterDelegate {
  public:
    virtual bool shouldCollide(Box2DWorld* world, b2Fixture* a, b2Fixture* b) = 0;

  protected:
    ~Box2DWorldContactFilterDelegate() = default;
};

// Receives the contact events of a step. The Box2D world is locked meanwhile: queue changes as
// step actions.
class Box2DWorldContactListenerDelegate {
  public:
    virtual void beginContact(Box2DWorld* world, b2Contact* contact) = 0;
    virtual void endContact(Box2DWorld* world, b2Contact* contact) = 0;
    virtual void preSolveContact(Box2DWorld* world, b2Contact* contact, const b2Manifold* oldManifold) = 0;
    virtual void postSolveContact(Box2DWorld* world, b2Contact* contact, const b2ContactImpulse* impulse) = 0;

  protected:
    ~Box2DWorldContactListenerDelegate() = default;
};
