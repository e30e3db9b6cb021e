#pragma once

#include "core/base/ForwardRef.h"
#include "core/physics/Box2DJoint.h"
#include "core/physics/Box2DRayCastCallback.h"
#include "core/physics/Box2DWorldAdapters.h"
#include "core/physics/Box2DWorldDelegates.h"
#include "core/physics/Box2DWorldStepAction.h"
#include "core/shapes/Shape.h"
#include "deps/box2d/box2d_check.h"
#include "engine/base/RefVector.h"

#include <functional>
#include <memory>
#include <vector>

// Owns one Box2D world and is the only way shapes and joints enter and leave it. Shapes, joints
// and ray-cast points are in shape units; Box2D works in physics units = shape units / ratio.
// Links kept in Box2D: a body's user data is its shape (the composed shape for a composed body),
// a fixture's the shape it was made from (the child for a composed body), a joint's its
// Box2DJoint. Only the physics shape kinds (Box2DPolygon, ...) may be added: they detach their
// bodies when they go. Created with new and held through AssignForwardRef.
class Box2DWorld : public eng::Ref {
  public:
    explicit Box2DWorld(b2Vec2 gravity);
    // Reports and drops every joint and shape, then deletes the Box2D world. Shapes and joints
    // still held elsewhere lose their links to it.
    ~Box2DWorld() override;

    void setAllowSleeping(bool allow);

    // Builds the shape's body and lists the shape. False, with nothing changed, when the shape
    // already has a body, lacks a description or yields no Box2D shape.
    bool addShape(Shapes::Shape* shape);
    bool addShape(Shapes::Shape* shape, int index);
    // Removals (removeShape, detachShape, removeJoint, detachJoint) asked for inside a step wait
    // for the end of that step: they run in the step actions' pass, in the order asked, and the
    // world keeps the shape or joint alive until then (Box2D ignores a destroy inside a step,
    // which would leave a body or joint naming a freed wrapper). Outside a step they act at once.

    // Drops the world's reference; the body stays until the shape is destroyed or detached.
    void removeShape(Shapes::Shape* shape);
    // Destroys the body (with its fixtures and joints) and releases both descriptions.
    void detachShape(Box2DShape* shape);

    bool addJoint(Box2DJoint* joint);
    bool addJoint(Box2DJoint* joint, int index);
    // Drops the world's reference; the Box2D joint goes with the description.
    void removeJoint(Box2DJoint* joint);
    void detachJoint(Box2DJoint* joint);

    // Steps once, then runs the queued actions.
    void step();
    // Queues an action for right after the next step; an empty action is ignored.
    void addStepAction(Box2DWorldStepAction* action);
    // Runs the queued actions (and those they queue) once each and empties the queue.
    void applyActions();

    b2Vec2 addRatioToPoint(eng::Vec2 point) const;
    eng::Vec2 removeRatioFromPoint(const b2Vec2& vector) const;
    static b2Vec2 pointToBox2DVect(eng::Vec2 point);
    static eng::Vec2 box2DVectToPoint(const b2Vec2& vector);
    // Writes the body's origin and angle back into the shape (nothing without a body).
    void synchronizeShape(Shapes::Shape* shape);
    // Writes the Box2D joint's world anchors back (nothing once Box2D has destroyed it).
    void synchronizeJoin(Box2DJoint* joint);

    void rayCastWithCallback(Box2DRayCastCallback* callback, eng::Vec2 from, eng::Vec2 to);

    // Building blocks of addShape and addJoint.
    static b2Body* createBodyWithRatio(float ratio, Shapes::Shape* shape, b2World* world);
    // The fixture, or null when the shape yields no Box2D shape.
    static b2Fixture* addFixtureToBody(b2Body* body, float ratio, Shapes::Shape* shape);
    // A Box2D shape owned by the caller, or null (one log line) when Box2D cannot take the
    // geometry: a solid polygon of fewer than 3 or more than 20 vertices, a loop of fewer than 3,
    // an open chain of fewer than 2. Chains face their enclosed side (Box2D's chain edges collide
    // from one side only): loops run clockwise, so bodies inside rest against them.
    static std::unique_ptr<b2Shape> createShapeWithRatio(float ratio, Shapes::Shape* shape, bool chain);
    // The chain flag from the shape's fixture description, else its parent's.
    static std::unique_ptr<b2Shape> createShapeWithRatio(float ratio, Shapes::Shape* shape);
    static b2Joint* createJointWithRatio(float ratio, Box2DJoint* joint, b2World* world);
    // Gives `to` a fresh copy of each description `from` has; links stay.
    static void copyShapeBox2DProperties(const Box2DShape* from, Shapes::Shape* to);
    static void prepareBodyDef(b2BodyDef* def, Shapes::Shape* shape, float ratio);
    static void prepareFixtureDef(b2FixtureDef* def, Shapes::Shape* shape);

    std::unique_ptr<b2World> box2dWorld;
    float timeStep = 1.0f / 60.0f;
    int velocityIterations = 8;
    int positionIterations = 3;
    float ratio = 1.0f;  // shape units per physics unit; set before the first shape or joint
    eng::RefVector<Shapes::Shape> shapes;
    eng::RefVector<Box2DJoint> joints;
    std::vector<Box2DWorldStepAction*> stepActions;                        // not owned
    Box2DWorldContactFilterDelegate* contactFilterDelegate = nullptr;      // not owned
    Box2DWorldContactListenerDelegate* contactListenerDelegate = nullptr;  // not owned
    std::unique_ptr<Box2DWorldContactFilter> contactFilter;
    std::unique_ptr<Box2DWorldContactListener> contactListener;
    std::unique_ptr<Box2DWorldDestructionListener> destructionListener;
    std::function<void(Box2DJoint*)> didAddJointCallback;
    std::function<void(Box2DJoint*)> willRemoveJointCallback;
    std::function<void(Shapes::Shape*)> didAddShapeCallback;
    std::function<void(Shapes::Shape*)> willRemoveShapeCallback;

  private:
    friend class Box2DWorldDestructionListener;
    void jointDestroyedByBox2D(Box2DJoint* joint);
    bool insideStep() const;
    // Queues a removal for the step actions' pass; the world owns its action.
    void deferRemoval(std::function<void()> removal);
    void removeShapeNow(Shapes::Shape* shape);
    void detachShapeNow(Box2DShape* shape);
    void removeJointNow(Box2DJoint* joint);
    void detachJointNow(Box2DJoint* joint);

    std::vector<std::unique_ptr<Box2DWorldStepAction>> deferredRemovals_;
    // Box2D joints whose wrapper went inside a step, waiting to be destroyed after it; Box2D may
    // destroy one first with its body, which takes it off this list.
    std::vector<b2Joint*> orphanJoints_;
};
