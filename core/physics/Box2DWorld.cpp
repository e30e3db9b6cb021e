/*
 * Ties the engine's shapes and joints to the Box2D world that simulates them. addShape and
 * addJoint build the Box2D object, link it with its wrapper and list the wrapper, which the list
 * keeps alive. The remove methods take a wrapper off its list, while the detach methods destroy
 * the Box2D object. Box2D cannot destroy anything while it is locked in a step, so such requests
 * are then queued as step actions, which run after Step has returned. Lengths are divided by ratio
 * on the way in and multiplied by it on the way out.
 */
#include "core/physics/Box2DWorld.h"

#include "core/shapes/ComposedShape.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <utility>

namespace {

// Null for a body whose wrapper was destroyed during a step, because detachShape then sets the
// pointer to 0.
Shapes::Shape* shapeOfBody(b2Body* body) {
    return reinterpret_cast<Shapes::Shape*>(body->GetUserData().pointer);
}

Box2DJoint* descriptionOfJoint(b2Joint* joint) {
    return reinterpret_cast<Box2DJoint*>(joint->GetUserData().pointer);
}

// The children's fixtures sit on the composed shape's body and are freed with it, so their
// pointers have to go at the same time.
void forgetFixtures(Shapes::Shape* shape) {
    shape->fixture = nullptr;
    if (shape->shapeType != Shapes::ShapeTypeComposed) return;
    for (Shapes::Shape* child : static_cast<Shapes::ComposedShape*>(shape)->children)
        child->fixture = nullptr;
}

}  // namespace

Box2DWorld::Box2DWorld(b2Vec2 gravity)
    : box2dWorld(std::make_unique<b2World>(gravity)),
      contactFilter(std::make_unique<Box2DWorldContactFilter>(this)),
      contactListener(std::make_unique<Box2DWorldContactListener>(this)),
      destructionListener(std::make_unique<Box2DWorldDestructionListener>(this)) {
    box2dWorld->SetAllowSleeping(true);
    box2dWorld->SetContactFilter(contactFilter.get());
    box2dWorld->SetContactListener(contactListener.get());
    box2dWorld->SetDestructionListener(destructionListener.get());
}

Box2DWorld::~Box2DWorld() {
    // Removals still waiting (a step that never reached its actions' pass) are dropped: what they
    // kept alive goes now, while the world can still take its bodies out.
    stepActions.clear();
    // Moved to a local list first, because freeing an action can release the last reference to a
    // shape, whose destructor calls back into this object.
    std::vector<std::unique_ptr<Box2DWorldStepAction>> pending;
    pending.swap(deferredRemovals_);
    pending.clear();
    orphanJoints_.clear();

    // The loops walk copies: the callbacks and RemoveMatching may change the real lists, and the
    // copies keep the wrappers alive until their links are cleared below.
    eng::RefVector<Box2DJoint> jointsLeft = joints;
    for (Box2DJoint* joint : jointsLeft) {
        if (willRemoveJointCallback) willRemoveJointCallback(joint);
        RemoveMatching(joints, joint);
    }
    eng::RefVector<Shapes::Shape> shapesLeft = shapes;
    for (Shapes::Shape* shape : shapesLeft) {
        if (willRemoveShapeCallback) willRemoveShapeCallback(shape);
        RemoveMatching(shapes, shape);
    }
    joints.clear();
    shapes.clear();

    box2dWorld->SetDestructionListener(nullptr);
    destructionListener.reset();

    // Everything that still names a Box2D object of this world, held here while Box2D frees them
    // all, so that wrappers living on forget the world instead of reaching into it later.
    eng::RefVector<Shapes::Shape> linkedShapes;
    // Found through the bodies rather than the list, since a shape taken out with removeShape can
    // still have its body here.
    for (b2Body* body = box2dWorld->GetBodyList(); body; body = body->GetNext()) {
        if (Shapes::Shape* shape = shapeOfBody(body)) linkedShapes.pushBack(shape);
    }
    eng::RefVector<Box2DJoint> linkedJoints;
    for (b2Joint* joint = box2dWorld->GetJointList(); joint; joint = joint->GetNext()) {
        if (Box2DJoint* description = descriptionOfJoint(joint)) linkedJoints.pushBack(description);
    }
    // After this box2dWorld is null, so insideStep returns false and the detach methods make no
    // Box2D call.
    box2dWorld.reset();
    for (Shapes::Shape* shape : linkedShapes) {
        shape->body = nullptr;
        forgetFixtures(shape);
        if (shape->world == this) shape->world = nullptr;
    }
    for (Box2DJoint* joint : linkedJoints) {
        joint->box2dJoint = nullptr;
        if (joint->world == this) joint->world = nullptr;
    }
    for (Shapes::Shape* shape : shapesLeft) {
        if (shape->world == this) shape->world = nullptr;
    }
    // A detached joint keeps its world link but is no longer in Box2D's list, so linkedJoints
    // alone would not reach it.
    for (Box2DJoint* joint : jointsLeft) {
        if (joint->world == this) joint->world = nullptr;
    }
    linkedShapes.clear();
    linkedJoints.clear();
    shapesLeft.clear();
    jointsLeft.clear();

    didAddJointCallback = nullptr;
    willRemoveJointCallback = nullptr;
    didAddShapeCallback = nullptr;
    willRemoveShapeCallback = nullptr;
    contactListener.reset();
    contactFilter.reset();
}

void Box2DWorld::setAllowSleeping(bool allow) {
    box2dWorld->SetAllowSleeping(allow);
}

bool Box2DWorld::addShape(Shapes::Shape* shape) {
    return addShape(shape, static_cast<int>(shapes.size()));
}

bool Box2DWorld::addShape(Shapes::Shape* shape, int index) {
    if (!shape) return false;
    // The index may equal the size: with 3 shapes, 0 to 3 are accepted and 3 appends.
    if (index < 0 || static_cast<size_t>(index) > shapes.size()) {
        eng::log("Box2DWorld: shape index %d outside 0..%zu", index, shapes.size());
        return false;
    }
    if (box2dWorld->IsLocked()) {
        eng::log("Box2DWorld: a shape cannot be added during a step; queue it as a step action");
        return false;
    }
    if (!createBodyWithRatio(ratio, shape, box2dWorld.get())) return false;
    // Linked and listed before the callback, which therefore sees a finished shape; a failed build
    // has returned above with the list untouched.
    shape->world = this;
    shapes.insert(static_cast<size_t>(index), shape);
    if (didAddShapeCallback) didAddShapeCallback(shape);
    return true;
}

bool Box2DWorld::insideStep() const {
    return box2dWorld && box2dWorld->IsLocked();
}

void Box2DWorld::deferRemoval(std::function<void()> removal) {
    // Each action has its own allocation, so the plain pointer put in stepActions stays valid when
    // this vector grows.
    deferredRemovals_.push_back(std::make_unique<Box2DWorldStepAction>());
    Box2DWorldStepAction* action = deferredRemovals_.back().get();
    action->action = std::move(removal);
    stepActions.push_back(action);
}

void Box2DWorld::removeShape(Shapes::Shape* shape) {
    if (!shape) return;
    if (insideStep()) {
        eng::RefPtr<Shapes::Shape> keep(shape);
        deferRemoval([this, keep] {
            // Asked twice, or gone with the world's lists meanwhile: reported once only.
            if (shapes.contains(keep.get())) removeShapeNow(keep.get());
        });
        return;
    }
    removeShapeNow(shape);
}

void Box2DWorld::removeShapeNow(Shapes::Shape* shape) {
    // Dropping the list's entry may release the last other reference; keep holds the shape until
    // the callback and the removal are over.
    eng::RefPtr<Shapes::Shape> keep(shape);
    if (willRemoveShapeCallback) willRemoveShapeCallback(shape);
    RemoveMatching(shapes, shape);
}

void Box2DWorld::detachShape(Box2DShape* shape) {
    if (!shape) return;
    if (insideStep() && shape->body) {
        // A count of 0 means the destructor is already running, and a reference taken now could
        // not keep the shape alive.
        if (shape->referenceCount() > 0) {
            eng::RefPtr<Box2DShape> keep(shape);
            deferRemoval([this, keep] { detachShapeNow(keep.get()); });
            return;
        }
        // The wrapper is being destroyed inside the step: its body outlives it until the step
        // has ended, unnamed, so that no callback reaches the freed wrapper through it.
        b2Body* body = shape->body;
        body->GetUserData().pointer = 0;
        // Fixtures carry links of their own, to the children in a composed shape, so clearing the
        // body's link is not enough.
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) f->GetUserData().pointer = 0;
        deferRemoval([this, body] {
            if (box2dWorld) box2dWorld->DestroyBody(body);
        });
        shape->body = nullptr;
        shape->fixture = nullptr;
        if (auto* geometric = dynamic_cast<Shapes::Shape*>(shape)) forgetFixtures(geometric);
        shape->bodyDescriptor.reset();
        shape->fixtureDescriptor.reset();
        return;
    }
    detachShapeNow(shape);
}

// The shape stays in shapes until removeShape; without descriptions it cannot be built again until
// it gets new ones. A second detach finds body null and destroys nothing.
void Box2DWorld::detachShapeNow(Box2DShape* shape) {
    // Box2D also destroys the joints on this body and reports each through SayGoodbye, so joint
    // callbacks may run inside this call.
    if (shape->body && box2dWorld) box2dWorld->DestroyBody(shape->body);
    shape->body = nullptr;
    if (auto* geometric = dynamic_cast<Shapes::Shape*>(shape)) {
        forgetFixtures(geometric);
    } else {
        shape->fixture = nullptr;
    }
    shape->bodyDescriptor.reset();
    shape->fixtureDescriptor.reset();
    // Nothing of this world is left to it: a shape that outlives the world must not reach back.
    if (shape->world == this) shape->world = nullptr;
}

bool Box2DWorld::addJoint(Box2DJoint* joint) {
    return addJoint(joint, static_cast<int>(joints.size()));
}

bool Box2DWorld::addJoint(Box2DJoint* joint, int index) {
    if (!joint) return false;
    if (index < 0 || static_cast<size_t>(index) > joints.size()) {
        eng::log("Box2DWorld: joint index %d outside 0..%zu", index, joints.size());
        return false;
    }
    if (box2dWorld->IsLocked()) {
        eng::log("Box2DWorld: a joint cannot be added during a step; queue it as a step action");
        return false;
    }
    if (!createJointWithRatio(ratio, joint, box2dWorld.get())) return false;
    joint->world = this;
    joints.insert(static_cast<size_t>(index), joint);
    if (didAddJointCallback) didAddJointCallback(joint);
    return true;
}

void Box2DWorld::removeJoint(Box2DJoint* joint) {
    if (!joint) return;
    if (insideStep()) {
        eng::RefPtr<Box2DJoint> keep(joint);
        deferRemoval([this, keep] {
            // Already reported (asked twice, or destroyed by Box2D with one of its bodies).
            if (joints.contains(keep.get())) removeJointNow(keep.get());
        });
        return;
    }
    removeJointNow(joint);
}

void Box2DWorld::removeJointNow(Box2DJoint* joint) {
    eng::RefPtr<Box2DJoint> keep(joint);
    if (willRemoveJointCallback) willRemoveJointCallback(joint);
    RemoveMatching(joints, joint);
}

void Box2DWorld::detachJoint(Box2DJoint* joint) {
    if (!joint) return;
    if (insideStep() && joint->box2dJoint) {
        if (joint->referenceCount() > 0) {
            eng::RefPtr<Box2DJoint> keep(joint);
            deferRemoval([this, keep] { detachJointNow(keep.get()); });
            return;
        }
        // The wrapper is being destroyed inside the step (see detachShape).
        b2Joint* orphan = joint->box2dJoint;
        orphan->GetUserData().pointer = 0;
        // Tracked because a body destroyed earlier in the same pass takes its joints along:
        // SayGoodbye then erases the orphan here, and the later action finds nothing to destroy
        // instead of using a freed joint.
        orphanJoints_.push_back(orphan);
        deferRemoval([this, orphan] {
            auto it = std::find(orphanJoints_.begin(), orphanJoints_.end(), orphan);
            if (it == orphanJoints_.end()) return;  // Box2D destroyed it with a body meanwhile
            orphanJoints_.erase(it);
            if (box2dWorld) box2dWorld->DestroyJoint(orphan);
        });
        joint->box2dJoint = nullptr;
        return;
    }
    detachJointNow(joint);
}

void Box2DWorld::detachJointNow(Box2DJoint* joint) {
    // DestroyJoint does not call SayGoodbye, so no removal is reported here and the joint stays in
    // joints.
    if (joint->box2dJoint && box2dWorld) box2dWorld->DestroyJoint(joint->box2dJoint);
    joint->box2dJoint = nullptr;
}

void Box2DWorld::jointDestroyedByBox2D(Box2DJoint* joint) {
    eng::RefPtr<Box2DJoint> keep(joint);
    // Cleared first: Box2D frees the joint after this call, and with null here neither a callback
    // nor the wrapper's destructor can destroy it a second time.
    joint->box2dJoint = nullptr;
    // A joint removed earlier was reported then; it is not reported twice.
    if (!joints.contains(joint)) return;
    if (willRemoveJointCallback) willRemoveJointCallback(joint);
    RemoveMatching(joints, joint);
}

void Box2DWorld::step() {
    // Advances by the fixed timeStep, 1/60 second by default, whatever real time has passed; 60
    // calls make one simulated second.
    box2dWorld->Step(timeStep, velocityIterations, positionIterations);
    applyActions();
}

void Box2DWorld::addStepAction(Box2DWorldStepAction* action) {
    if (!action || !action->action) return;
    // The plain pointer is read in the next pass, so the caller must keep the action alive until
    // then.
    stepActions.push_back(action);
}

void Box2DWorld::applyActions() {
    // By index: actions may queue further actions, which run in this same pass. One queued twice
    // is empty by its second turn and skipped. Deferred removals are actions of this queue, so
    // they keep their order among the actions asked for in the step.
    for (size_t i = 0; i < stepActions.size(); ++i) {
        Box2DWorldStepAction* action = stepActions[i];
        if (action->action) action->performAction();
    }
    stepActions.clear();
    std::vector<std::unique_ptr<Box2DWorldStepAction>> done;
    done.swap(deferredRemovals_);
}

b2Vec2 Box2DWorld::addRatioToPoint(eng::Vec2 point) const {
    // ratio must not be 0. At ratio 50, (100, 25) becomes (2, 0.5), and removeRatioFromPoint turns
    // that back into (100, 25).
    return b2Vec2(point.x / ratio, point.y / ratio);
}

eng::Vec2 Box2DWorld::removeRatioFromPoint(const b2Vec2& vector) const {
    return eng::Vec2(vector.x * ratio, vector.y * ratio);
}

b2Vec2 Box2DWorld::pointToBox2DVect(eng::Vec2 point) {
    return b2Vec2(point.x, point.y);
}

eng::Vec2 Box2DWorld::box2DVectToPoint(const b2Vec2& vector) {
    return eng::Vec2(vector.x, vector.y);
}

void Box2DWorld::synchronizeShape(Shapes::Shape* shape) {
    if (!shape || !shape->body) return;
    // Lengths are scaled, the angle is not: at ratio 50 a body at (2, 0.5) puts the shape at (100,
    // 25), and radians pass unchanged.
    shape->position = removeRatioFromPoint(shape->body->GetPosition());
    shape->rotation = shape->body->GetAngle();
}

void Box2DWorld::synchronizeJoin(Box2DJoint* joint) {
    if (!joint || !joint->box2dJoint) return;
    joint->anchorA = removeRatioFromPoint(joint->box2dJoint->GetAnchorA());
    joint->anchorB = removeRatioFromPoint(joint->box2dJoint->GetAnchorB());
}

void Box2DWorld::rayCastWithCallback(Box2DRayCastCallback* callback, eng::Vec2 from, eng::Vec2 to) {
    if (!callback) return;
    b2Vec2 a = addRatioToPoint(from);
    b2Vec2 b = addRatioToPoint(to);
    // Box2D cannot cast a ray of no length; such a ray crosses nothing.
    if ((b - a).LengthSquared() <= 0.0f) return;
    box2dWorld->RayCast(callback->worldCallback, a, b);
}

void Box2DWorld::copyShapeBox2DProperties(const Box2DShape* from, Shapes::Shape* to) {
    if (!from || !to || from == to) return;
    if (from->bodyDescriptor) to->bodyDescriptor = from->bodyDescriptor->copy();
    if (from->fixtureDescriptor) to->fixtureDescriptor = from->fixtureDescriptor->copy();
}

void Box2DWorld::prepareBodyDef(b2BodyDef* def, Shapes::Shape* shape, float ratio) {
    def->position.Set(shape->position.x / ratio, shape->position.y / ratio);
    def->angle = shape->rotation;
    // Stored from a Shapes::Shape pointer and read back as that same type in shapeOfBody; another
    // type on either side could yield a wrong address.
    def->userData.pointer = reinterpret_cast<uintptr_t>(shape);
}

void Box2DWorld::prepareFixtureDef(b2FixtureDef* def, Shapes::Shape* shape) {
    def->userData.pointer = reinterpret_cast<uintptr_t>(shape);
}

// Contact and destruction adapters ------------------------------------------------------------

bool Box2DWorldContactFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // This override replaces Box2D's default filter, so the fixtures' category, mask and group
    // values count only if the delegate reads them.
    if (!world->contactFilterDelegate) return true;
    return world->contactFilterDelegate->shouldCollide(world, a, b);
}

void Box2DWorldContactListener::BeginContact(b2Contact* contact) {
    if (world->contactListenerDelegate) world->contactListenerDelegate->beginContact(world, contact);
}

// Can also come outside a step, when Box2D destroys a body that is touching another, as in
// detachShapeNow.
void Box2DWorldContactListener::EndContact(b2Contact* contact) {
    if (world->contactListenerDelegate) world->contactListenerDelegate->endContact(world, contact);
}

void Box2DWorldContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    if (world->contactListenerDelegate)
        world->contactListenerDelegate->preSolveContact(world, contact, oldManifold);
}

void Box2DWorldContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    if (world->contactListenerDelegate)
        world->contactListenerDelegate->postSolveContact(world, contact, impulse);
}

void Box2DWorldDestructionListener::SayGoodbye(b2Joint* joint) {
    auto& orphans = world->orphanJoints_;
    // Done whether or not the joint has a description, because an orphan's link is 0 and the line
    // below skips it.
    orphans.erase(std::remove(orphans.begin(), orphans.end(), joint), orphans.end());
    if (Box2DJoint* description = descriptionOfJoint(joint)) world->jointDestroyedByBox2D(description);
}

// Nothing to do per fixture: detachShapeNow clears the fixture pointers itself once the body is
// gone.
void Box2DWorldDestructionListener::SayGoodbye(b2Fixture*) {}
