/*
 * Checks rope, revolute, weld and mouse joints from their description objects through to the Box2D
 * simulation. A test describes shapes and a joint in shape units, adds the shapes first so that
 * they have bodies, then adds the joint, and often steps the world to look at the motion.
 * Synchronizing brings simulated positions back into the descriptions. Other tests cover refusal,
 * copying and the two ways a joint leaves the world: by removal, or together with one of its
 * bodies.
 */
#include "WorldScene.h"

#include "core/physics/Box2DMouseJoint.h"
#include "core/physics/Box2DWeldJoint.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace scene;

// A static anchor block and a dynamic ball below it.
struct Hanging : Fixture {
    // The position 600 in shape units is 10 in physics units at the ratio of 60.
    ForwardRefPtr<Box2DPolygon> anchor = box(20, 20, {0, 600}, false);
    ForwardRefPtr<Box2DCircle> weight;

    // Both shapes are added here because a joint needs their bodies. A failed assertion leaves
    // this helper but does not by itself end the test that called it.
    void hangWeight(float below) {
        weight = ball(6, {0, 600 - below});
        ASSERT_TRUE(world->addShape(anchor.get()));
        ASSERT_TRUE(world->addShape(weight.get()));
    }
    // Gives back a joint that is described but not yet added, so the caller can still change it
    // before addJoint.
    ForwardRefPtr<Box2DRopeJoint> rope(float length) {
        ForwardRefPtr<Box2DRopeJoint> joint = Box2DRopeJoint::create();
        joint->shapeA = anchor.get();
        joint->shapeB = weight.get();
        joint->maxLength = length;
        return joint;
    }
};

TEST_F(Hanging, RopeIsSlackUpToItsLengthThenHolds) {
    // A rope of 120 shape units at ratio 60 is 2 physics units. A weight 1 unit below its anchor
    // stays there without gravity (a rod or a spring would push it out to 2) and hangs 2 units
    // below with it.
    struct Case {
        float gravityScale;
        float restsBelow;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gravityScale);
        // Each case gets a new world, so the anchor and the weight are built again to have bodies
        // in that world.
        world = makeWorld();
        anchor = box(20, 20, {0, 600}, false);
        hangWeight(60);
        // Set on the body itself, which exists only after hangWeight has added the shape.
        weight->body->SetGravityScale(c.gravityScale);
        auto joint = rope(120);
        ASSERT_TRUE(world->addJoint(joint.get()));
        // The rope is realised as a Box2D distance joint of which the maximum length is what
        // matters here: 120 / 60 = 2.
        ASSERT_EQ(joint->box2dJoint->GetType(), e_distanceJoint);
        EXPECT_FLOAT_EQ(static_cast<b2DistanceJoint*>(joint->box2dJoint)->GetMaxLength(), 2.0f);
        stepTimes(*world, 300);
        b2Vec2 rest = weight->body->GetPosition();
        // The anchor is at height 10, so this difference is how far below it the weight came to
        // rest.
        EXPECT_NEAR(10.0f - rest.y, c.restsBelow, 0.02f);
        EXPECT_NEAR(rest.x, 0.0f, 1e-3f);
        EXPECT_NEAR(weight->body->GetLinearVelocity().Length(), 0.0f, 0.05f);
        world->synchronizeJoin(joint.get());
        EXPECT_NEAR(joint->anchorA.y, 600.0f, 1e-3f);
        // Synchronizing multiplies by the ratio again, which puts the anchors back into shape
        // units.
        EXPECT_NEAR(joint->anchorB.y, rest.y * kRatio, 1e-3f);
    }
}

TEST_F(Fixture, NewJointsCollideTheirBodiesByKind) {
    auto a = box(20, 20, {0, 0}, true), b = box(20, 20, {30, 0}, true);
    ASSERT_TRUE(world->addShape(a.get()));
    ASSERT_TRUE(world->addShape(b.get()));
    Box2DMouseJoint* mouse = Box2DMouseJoint::create();
    // The mouse joint works on its target shape, so that is set here in addition to the two shapes
    // the loop assigns.
    mouse->targetShape = b.get();
    mouse->maxForce = 10;
    struct Case {
        Box2DJoint* joint;
        int type;
        bool collides;
    } cases[] = {
        {Box2DRopeJoint::create(), 10, true},
        {Box2DRevoluteJoint::create(), 1, false},
        {Box2DWeldJoint::create(), 8, false},
        {mouse, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.joint->type, c.type);
        // The default differs by kind: bodies joined by a rope or mouse joint still collide, those
        // joined by a revolute or weld joint do not.
        EXPECT_EQ(c.joint->collideConnected, c.collides);
        c.joint->shapeA = a.get();
        c.joint->shapeB = b.get();
        ASSERT_TRUE(world->addJoint(c.joint));
        EXPECT_EQ(c.joint->box2dJoint->GetCollideConnected(), c.collides);
        // The Box2D joint carries a pointer to its description, which is the way back from a Box2D
        // joint to the object that owns the settings.
        EXPECT_EQ(reinterpret_cast<Box2DJoint*>(c.joint->box2dJoint->GetUserData().pointer), c.joint);
        EXPECT_EQ(c.joint->world, world.get());
    }
    EXPECT_EQ(world->joints.size(), 4u);
}

TEST_F(Fixture, JointsWithoutTwoBodiesOrAKindAreRefused) {
    auto inWorld = box(20, 20, {0, 0}, true);
    auto outside = box(20, 20, {30, 0}, true);
    ASSERT_TRUE(world->addShape(inWorld.get()));
    int added = 0;
    // Counts notifications, to show that a refused joint is not announced.
    world->didAddJointCallback = [&](Box2DJoint*) { ++added; };
    eng::LogCapture log;

    // The plain base joint has no kind to build, so it is refused although its shapes have a body.
    Box2DJoint* base = Box2DJoint::create();
    base->shapeA = inWorld.get();
    base->shapeB = inWorld.get();
    EXPECT_FALSE(world->addJoint(base));

    Box2DRevoluteJoint* pin = Box2DRevoluteJoint::create();
    pin->shapeA = inWorld.get();
    // This shape was never added to the world and therefore has no body.
    pin->shapeB = outside.get();
    EXPECT_FALSE(world->addJoint(pin));
    pin->shapeB = inWorld.get();  // one body with itself
    EXPECT_FALSE(world->addJoint(pin));
    Box2DMouseJoint* mouse = Box2DMouseJoint::create();
    // No target shape has been set, so there is nothing to pull.
    EXPECT_FALSE(world->addJoint(mouse));

    // Four attempts are refused above, and three of them log these words.
    EXPECT_EQ(log.count("not added"), 3u);
    EXPECT_TRUE(world->joints.empty());
    EXPECT_EQ(world->box2dWorld->GetJointCount(), 0);
    EXPECT_EQ(added, 0);
    // A refused joint keeps no link to Box2D or to the world.
    EXPECT_EQ(pin->box2dJoint, nullptr);
    EXPECT_EQ(pin->world, nullptr);
}

TEST_F(Hanging, DestroyingAShapeReportsAndDropsItsRope) {
    hangWeight(60);
    std::vector<Box2DJoint*> reported;
    world->willRemoveJointCallback = [&](Box2DJoint* joint) {
        reported.push_back(joint);
        // The report comes before the joint is dropped, so a callback can still find it in the
        // world's list.
        EXPECT_TRUE(world->joints.contains(joint));
    };
    ForwardRefPtr<Box2DRopeJoint> joint;
    {
        // The inner pool gives up its reference at the end of this block. Otherwise the count of 1
        // checked further down would include the pool's share.
        eng::AutoreleasePool::Scope inner;
        joint = rope(120);
    }
    ASSERT_TRUE(world->addJoint(joint.get()));
    // Removing the shape is not enough to destroy the body here, as the test still holds a
    // reference until the next line.
    world->removeShape(weight.get());
    weight.reset();  // the last reference: the body goes, and Box2D takes the rope with it

    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], joint.get());
    EXPECT_EQ(joint->box2dJoint, nullptr);
    EXPECT_TRUE(world->joints.empty());
    EXPECT_EQ(world->box2dWorld->GetJointCount(), 0);
    // The world has let go of its reference, and just the test's own remains.
    EXPECT_EQ(joint->referenceCount(), 1u);
    // A marker value: with no Box2D joint behind the description, synchronizing must leave it as
    // it is.
    joint->anchorB = {7, 7};
    world->synchronizeJoin(joint.get());  // nothing left to read
    EXPECT_EQ(joint->anchorB, eng::Vec2(7, 7));
    joint.reset();  // makes no Box2D call
    // Only the anchor's body is left.
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 1);
}

// Removal takes the joint off the world's list and reports it at once, but the Box2D joint lives
// on while the description is referenced. Code that holds on to a removed joint therefore keeps
// its constraint in the simulation.
TEST_F(Hanging, RemovedJointStaysInBox2DUntilItsDescriptionGoes) {
    hangWeight(60);
    ForwardRefPtr<Box2DRopeJoint> joint;
    {
        eng::AutoreleasePool::Scope inner;
        joint = rope(120);
    }
    ASSERT_TRUE(world->addJoint(joint.get()));
    int reported = 0;
    world->willRemoveJointCallback = [&](Box2DJoint*) { ++reported; };
    world->removeJoint(joint.get());
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(world->joints.empty());
    EXPECT_EQ(world->box2dWorld->GetJointCount(), 1);
    // Box2D destroying it with a body now does not report it a second time.
    world->removeShape(weight.get());
    weight.reset();
    EXPECT_EQ(reported, 1);
    // The link is cleared even though nothing is reported, so releasing the description later
    // cannot reach a joint Box2D has already freed.
    EXPECT_EQ(joint->box2dJoint, nullptr);
}

TEST_F(Fixture, RevoluteMotorTurnsWithTheSignOfItsSpeed) {
    for (float speed : {2.0f, -2.0f}) {
        SCOPED_TRACE(speed);
        // A separate world for each speed lets the wheel start from rest both times.
        ForwardRefPtr<Box2DWorld> local = makeWorld();
        auto ground = box(20, 20, {0, 0}, false);
        auto wheel = box(60, 10, {90, 30}, true);
        ASSERT_TRUE(local->addShape(ground.get()));
        ASSERT_TRUE(local->addShape(wheel.get()));
        Box2DRevoluteJoint* pin = Box2DRevoluteJoint::create();
        pin->shapeA = ground.get();
        pin->shapeB = wheel.get();
        // Ground is centred on the origin, so (90, 30) in its own coordinates is also the wheel's
        // position. At ratio 60 that becomes (1.5, 0.5). Pinned at its centre, the wheel gets no
        // torque from gravity.
        pin->localAnchorA = {90, 30};  // at the wheel's centre
        pin->localAnchorB = {0, 0};
        pin->enableMotor = true;
        pin->motorSpeed = speed;
        pin->maxMotorTorque = 1000;
        ASSERT_TRUE(local->addJoint(pin));
        b2Vec2 anchor = pin->box2dJoint->GetAnchorA();
        EXPECT_FLOAT_EQ(anchor.x, 1.5f);
        EXPECT_FLOAT_EQ(anchor.y, 0.5f);
        stepTimes(*local, 60);
        // Positive speeds turn counter-clockwise in Box2D, and the body must settle on the sign as
        // well as the size.
        EXPECT_NEAR(wheel->body->GetAngularVelocity(), speed, 0.01f);
        local->synchronizeJoin(pin);
        EXPECT_NEAR(pin->anchorB.x, 90.0f, 0.01f);
        EXPECT_NEAR(pin->anchorB.y, 30.0f, 0.01f);
    }
}

// With the limit on and both angles at 0 there is no room left to turn. The motor settings stay
// stored as they were.
TEST(Joints, SetFixedLocksTheAnglesAndLeavesTheMotor) {
    eng::AutoreleasePool::Scope pool;
    Box2DRevoluteJoint* pin = Box2DRevoluteJoint::create();
    pin->lowerAngle = -1;
    pin->upperAngle = 1;
    pin->enableMotor = true;
    pin->motorSpeed = -3;
    pin->setFixed();
    EXPECT_TRUE(pin->enableLimit);
    EXPECT_EQ(pin->lowerAngle, 0.0f);
    EXPECT_EQ(pin->upperAngle, 0.0f);
    EXPECT_TRUE(pin->enableMotor);
    EXPECT_EQ(pin->motorSpeed, -3.0f);
}

TEST_F(Fixture, CopiesCarrySettingsButNoShapesOrLinks) {
    auto a = box(20, 20, {0, 0}, false), b = box(20, 20, {0, -40}, true);
    ASSERT_TRUE(world->addShape(a.get()));
    ASSERT_TRUE(world->addShape(b.get()));

    Box2DRevoluteJoint* pin = Box2DRevoluteJoint::create();
    pin->shapeA = a.get();
    pin->shapeB = b.get();
    pin->localAnchorA = {1, 2};
    pin->localAnchorB = {3, 4};
    pin->referenceAngle = 0.1f;
    pin->lowerAngle = -0.5f;
    pin->upperAngle = 0.5f;
    pin->enableLimit = true;
    pin->enableMotor = true;
    pin->motorSpeed = -1.5f;
    pin->maxMotorTorque = 40;
    // Revolute joints start with this off, so finding it on in the copy proves that it was carried
    // over.
    pin->collideConnected = true;
    ASSERT_TRUE(world->addJoint(pin));
    // The copy is taken after the original was added, so the null links checked below were dropped
    // by the copy and were not simply unset.
    Box2DRevoluteJoint* copy = pin->copy();
    EXPECT_EQ(copy->type, Box2DJoint::TypeRevolute);
    EXPECT_EQ(copy->localAnchorA, eng::Vec2(1, 2));
    EXPECT_EQ(copy->localAnchorB, eng::Vec2(3, 4));
    EXPECT_TRUE(copy->collideConnected);
    EXPECT_EQ(copy->referenceAngle, 0.1f);
    EXPECT_EQ(copy->lowerAngle, -0.5f);
    EXPECT_EQ(copy->upperAngle, 0.5f);
    EXPECT_TRUE(copy->enableLimit);
    EXPECT_TRUE(copy->enableMotor);
    EXPECT_EQ(copy->motorSpeed, -1.5f);
    EXPECT_EQ(copy->maxMotorTorque, 40.0f);
    EXPECT_EQ(copy->shapeA, nullptr);
    EXPECT_EQ(copy->shapeB, nullptr);
    EXPECT_EQ(copy->box2dJoint, nullptr);
    EXPECT_EQ(copy->world, nullptr);
    {
        eng::LogCapture log;
        // Without shapes the copy is refused, and the same object is accepted once it has them.
        EXPECT_FALSE(world->addJoint(copy));
    }
    copy->shapeA = a.get();
    copy->shapeB = b.get();
    EXPECT_TRUE(world->addJoint(copy));

    Box2DRopeJoint* rope = Box2DRopeJoint::create();
    rope->maxLength = 77;
    EXPECT_EQ(rope->copy()->maxLength, 77.0f);

    Box2DWeldJoint* weld = Box2DWeldJoint::create();
    weld->referenceAngle = 0.2f;
    weld->frequencyHz = 4;
    weld->dampingRatio = 0.7f;
    Box2DWeldJoint* weldCopy = weld->copy();
    EXPECT_EQ(weldCopy->referenceAngle, 0.2f);
    EXPECT_EQ(weldCopy->frequencyHz, 4.0f);
    EXPECT_EQ(weldCopy->dampingRatio, 0.7f);

    Box2DMouseJoint* mouse = Box2DMouseJoint::create();
    mouse->frequencyHz = 5;
    mouse->dampingRatio = 0.5f;
    mouse->maxForce = 100;
    mouse->targetShape = b.get();
    // For a mouse joint the tuning is copied, but the target shape and point belong to one use, so
    // (9, 9) comes back as (0, 0).
    mouse->target = {9, 9};
    Box2DMouseJoint* mouseCopy = mouse->copy();
    EXPECT_EQ(mouseCopy->frequencyHz, 5.0f);
    EXPECT_EQ(mouseCopy->dampingRatio, 0.5f);
    EXPECT_EQ(mouseCopy->maxForce, 100.0f);
    EXPECT_EQ(mouseCopy->targetShape, nullptr);
    EXPECT_EQ(mouseCopy->target, eng::Vec2(0, 0));
}

TEST_F(Fixture, WeldFrequencyMakesTheWeldSoft) {
    // A plank welded at one end to a static block sags under gravity only when the weld is soft.
    std::vector<float> sag;
    for (float frequency : {0.0f, 1.0f}) {
        SCOPED_TRACE(frequency);
        ForwardRefPtr<Box2DWorld> local = makeWorld();
        auto wall = box(20, 20, {0, 0}, false);
        auto plank = box(120, 10, {70, 0}, true);
        ASSERT_TRUE(local->addShape(wall.get()));
        ASSERT_TRUE(local->addShape(plank.get()));
        Box2DWeldJoint* weld = Box2DWeldJoint::create();
        weld->shapeA = wall.get();
        weld->shapeB = plank.get();
        // The block's right edge is at 10, and the plank, 120 wide and centred at 70, begins at 70
        // - 60 = 10. Both anchors meet there, so the weld starts without strain.
        weld->localAnchorA = {10, 0};
        weld->localAnchorB = {-60, 0};
        // A frequency of 0 makes the weld rigid, and 1 turns it into a damped spring.
        weld->frequencyHz = frequency;
        weld->dampingRatio = 0.3f;
        ASSERT_TRUE(local->addJoint(weld));
        stepTimes(*local, 30);
        // A plank sinking on its right side turns clockwise, which Box2D counts as negative, so
        // the sign is flipped to give a positive sag.
        sag.push_back(-plank->body->GetAngle());
    }
    // The entries follow the loop: the rigid weld first, then the soft one.
    EXPECT_LT(std::fabs(sag[0]), 0.01f);
    EXPECT_GT(sag[1], 0.1f);
}

TEST_F(Fixture, MouseJointPullsTowardsItsTarget) {
    auto pulled = box(20, 20, {0, 0}, true);
    // Set before addShape, which builds the body from this descriptor. Without gravity the shape
    // can settle on the target instead of hanging below it.
    pulled->bodyDescriptor->gravityScale = 0;
    ASSERT_TRUE(world->addShape(pulled.get()));
    Box2DMouseJoint* mouse = Box2DMouseJoint::create();
    mouse->targetShape = pulled.get();
    mouse->target = {0, 0};
    mouse->maxForce = 1000;
    mouse->frequencyHz = 5;
    mouse->dampingRatio = 0.9f;
    ASSERT_TRUE(world->addJoint(mouse));
    EXPECT_EQ(mouse->mouseJoint(), mouse->box2dJoint);
    // Box2D takes a stiffness and not a frequency, so a value above zero shows that the 5 Hz were
    // converted.
    EXPECT_GT(mouse->mouseJoint()->GetStiffness(), 0.0f);
    // Moves the Box2D target to (120 / 60, 60 / 60) = (2, 1) and leaves the description's own
    // target field at its starting value.
    mouse->setTarget({120, 60});
    EXPECT_FLOAT_EQ(mouse->mouseJoint()->GetTarget().x, 2.0f);
    EXPECT_FLOAT_EQ(mouse->mouseJoint()->GetTarget().y, 1.0f);
    EXPECT_EQ(mouse->target, eng::Vec2(0, 0));
    stepTimes(*world, 120);
    // The shape's position is read from the body only by this call, so it must follow the
    // stepping.
    world->synchronizeShape(pulled.get());
    EXPECT_NEAR(pulled->position.x, 120.0f, 1.0f);
    EXPECT_NEAR(pulled->position.y, 60.0f, 1.0f);
}

}  // namespace
