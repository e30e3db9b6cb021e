#pragma once

#include "deps/box2d/box2d_check.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>

class Box2DWorld;
namespace Shapes {
class Shape;
}

// A joint between two shapes, in shape units; the world builds the Box2D joint from it
// (Box2DWorld::addJoint) and writes the current anchors back (Box2DWorld::synchronizeJoin). The
// joined shapes must outlive the Box2D joint. Engine-counted; made through create().
class Box2DJoint : public eng::Ref {
  public:
    // Box2D's joint type codes; each kind keeps its code even where our Box2D builds the joint
    // from another definition.
    enum Type : int32_t {
        TypeNone = 0,
        TypeRevolute = 1,
        TypeMouse = 5,
        TypeWeld = 8,
        TypeRope = 10,
    };

    Box2DJoint() = default;
    // Destroys the Box2D joint through its world when there still is one.
    ~Box2DJoint() override;

    static Box2DJoint* create();

    virtual bool init();
    // A new description of the same kind with the settings but no shapes, world or Box2D joint.
    virtual Box2DJoint* copy();
    virtual void setLocalAnchorA(eng::Vec2 anchor);

    int32_t type = TypeNone;
    bool collideConnected = false;
    Box2DWorld* world = nullptr;      // not owned; set when a world accepts the joint
    b2Joint* box2dJoint = nullptr;    // not owned; cleared when Box2D destroys it
    Shapes::Shape* shapeA = nullptr;  // not owned
    Shapes::Shape* shapeB = nullptr;  // not owned
    eng::Vec2 localAnchorA;           // in the frame of shape A's body
    eng::Vec2 localAnchorB;
    eng::Vec2 anchorA;  // world anchors as of the last synchronisation
    eng::Vec2 anchorB;

  protected:
    // The fields every kind copies.
    void copyBaseFrom(const Box2DJoint* other);
};
