// Removals asked for inside a world step (from a contact callback) wait for the end of the step.
#include "WorldScene.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace scene;

struct ContactDelegate : Box2DWorldContactListenerDelegate {
    std::function<void(Box2DWorld*, b2Contact*)> onBegin;
    void beginContact(Box2DWorld* world, b2Contact* contact) override {
        if (onBegin) onBegin(world, contact);
    }
    void endContact(Box2DWorld*, b2Contact*) override {}
    void preSolveContact(Box2DWorld*, b2Contact*, const b2Manifold*) override {}
    void postSolveContact(Box2DWorld*, b2Contact*, const b2ContactImpulse*) override {}
};

bool bodyListHolds(b2World* world, b2Body* body) {
    for (b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
        if (b == body) return true;
    }
    return false;
}

// A ball falls onto a ground box; a third box hangs from the ball by a pin. The world holds the
// only references to all of them.
struct StepRemoval : Fixture {
    ContactDelegate delegate;
    Shapes::Shape* ground = nullptr;
    Shapes::Shape* falling = nullptr;
    Shapes::Shape* hanging = nullptr;
    Box2DJoint* pin = nullptr;
    std::vector<std::string> reports;

    void SetUp() override {
        build();
        eng::AutoreleasePool::current().drain();  // the world's references are the last ones
        ASSERT_EQ(ground->referenceCount(), 1u);
        ASSERT_EQ(falling->referenceCount(), 1u);
        ASSERT_EQ(pin->referenceCount(), 1u);
    }

    void build() {
        auto g = box(400, 20, {0, -10}, false);
        auto f = ball(10, {0, 30});
        auto h = box(10, 10, {40, 30}, true);
        ASSERT_TRUE(world->addShape(g.get()));
        ASSERT_TRUE(world->addShape(f.get()));
        ASSERT_TRUE(world->addShape(h.get()));
        ground = g.get();
        falling = f.get();
        hanging = h.get();
        auto* revolute = Box2DRevoluteJoint::create();
        revolute->shapeA = falling;
        revolute->shapeB = hanging;
        ASSERT_TRUE(world->addJoint(revolute));
        pin = revolute;
        world->willRemoveShapeCallback = [this](Shapes::Shape* s) {
            reports.push_back(s == ground ? "ground" : s == falling ? "falling" : "hanging");
        };
        world->willRemoveJointCallback = [this](Box2DJoint* j) {
            reports.push_back(j == pin ? "pin" : "other joint");
        };
        world->contactListenerDelegate = &delegate;
    }
};

TEST_F(StepRemoval, ContactRemovingBothBodiesAndAJointActsAfterTheStepOnce) {
    int contacts = 0;
    bool stillListedInside = false;
    delegate.onBegin = [&](Box2DWorld* w, b2Contact* contact) {
        ++contacts;
        const std::set<Shapes::Shape*> touching{userShape(contact->GetFixtureA()),
                                                userShape(contact->GetFixtureB())};
        EXPECT_EQ(touching, (std::set<Shapes::Shape*>{falling, ground}));
        w->removeJoint(pin);
        w->removeShape(falling);
        w->removeShape(ground);
        w->removeShape(falling);  // asked twice: reported once
        w->removeJoint(pin);
        stillListedInside =
            w->shapes.contains(falling) && w->shapes.contains(ground) && w->joints.contains(pin);
    };
    int steps = 0;
    while (contacts == 0 && steps < 120) {
        world->step();
        ++steps;
    }
    ASSERT_EQ(contacts, 1);
    EXPECT_TRUE(stillListedInside) << "nothing leaves during the step";
    // In the order asked; the pin once, though Box2D also destroys it with the ball's body.
    EXPECT_EQ(reports, (std::vector<std::string>{"pin", "falling", "ground"}));
    ASSERT_EQ(world->shapes.size(), 1u);
    EXPECT_EQ(world->shapes.at(0), hanging);
    EXPECT_TRUE(world->joints.empty());
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 1);
    EXPECT_EQ(world->box2dWorld->GetJointCount(), 0);
    EXPECT_EQ(userShape(world->box2dWorld->GetBodyList()), hanging);
    stepTimes(*world, 30);  // the hanging box falls on; nothing names a freed wrapper
    EXPECT_EQ(reports.size(), 3u);
    world = makeWorld();  // and the old world goes without touching one
    EXPECT_EQ(reports.size(), 4u);
}

TEST_F(StepRemoval, DetachAskedInsideTheStepLeavesNoBodyOnceTheStepHasReturned) {
    b2Body* fallingBody = falling->body;
    bool bodyKeptInside = false;
    int contacts = 0;
    delegate.onBegin = [&](Box2DWorld* w, b2Contact*) {
        if (contacts++ > 0) return;
        eng::LogCapture log;
        w->detachShape(falling);
        bodyKeptInside = falling->body == fallingBody && log.lines().empty();
    };
    for (int i = 0; i < 120 && contacts == 0; ++i) world->step();
    ASSERT_GE(contacts, 1);
    EXPECT_TRUE(bodyKeptInside);
    EXPECT_EQ(falling->body, nullptr);
    EXPECT_FALSE(bodyListHolds(world->box2dWorld.get(), fallingBody));
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 2);
    // Its pin went with the body, reported once; the shape itself stays listed.
    EXPECT_EQ(reports, (std::vector<std::string>{"pin"}));
    EXPECT_TRUE(world->shapes.contains(falling));
}

TEST_F(StepRemoval, RemovalsAndActionsOfOneStepRunInTheOrderAsked) {
    std::vector<std::string> order;
    Box2DWorldStepAction before, after;
    int contacts = 0;
    delegate.onBegin = [&](Box2DWorld* w, b2Contact*) {
        if (contacts++ > 0) return;
        auto note = [&](const char* what) {
            order.push_back(std::string(what) + (pin->box2dJoint ? ", joint there" : ", joint gone"));
        };
        before.action = [=] { note("before"); };
        after.action = [=] { note("after"); };
        w->addStepAction(&before);
        w->detachJoint(pin);
        w->addStepAction(&after);
    };
    for (int i = 0; i < 120 && contacts == 0; ++i) world->step();
    ASSERT_GE(contacts, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"before, joint there", "after, joint gone"}));
    EXPECT_EQ(pin->box2dJoint, nullptr);
    EXPECT_EQ(world->box2dWorld->GetJointCount(), 0);
    EXPECT_TRUE(world->joints.contains(pin));  // detaching does not unlist the joint
}

TEST_F(StepRemoval, OutsideAStepRemovalsActAtOnce) {
    world->removeJoint(pin);
    EXPECT_EQ(reports, (std::vector<std::string>{"pin"}));
    EXPECT_EQ(world->box2dWorld->GetJointCount(), 0);
    world->removeShape(falling);
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 2);
    EXPECT_EQ(reports.size(), 2u);
}

}  // namespace

namespace {

// A wrapper that goes inside a step (built straight on the Box2D world, so the world holds no
// reference to it): its body or joint is taken out after the step, never named again.
TEST_F(StepRemoval, AWrapperDestroyedInsideTheStepLeavesNothingNamingIt) {
    ForwardRefPtr<Box2DPolygon> loose = box(10, 10, {-60, 30}, true);
    ASSERT_TRUE(Box2DWorld::createBodyWithRatio(world->ratio, loose.get(), world->box2dWorld.get()));
    loose->world = world.get();
    b2Body* looseBody = loose->body;
    ForwardRefPtr<Box2DRevoluteJoint> strap = AssignForwardRef(new Box2DRevoluteJoint());
    strap->init();
    strap->shapeA = ground;
    strap->shapeB = hanging;
    ASSERT_TRUE(Box2DWorld::createJointWithRatio(world->ratio, strap.get(), world->box2dWorld.get()));
    strap->world = world.get();
    ASSERT_EQ(world->box2dWorld->GetJointCount(), 2);

    int contacts = 0;
    delegate.onBegin = [&](Box2DWorld* w, b2Contact*) {
        if (contacts++ > 0) return;
        // The hanging box's body goes first (deferred), taking the strap's Box2D joint with it;
        // then both wrappers die inside the step.
        w->detachShape(hanging);
        loose.reset();
        strap.reset();
        for (b2Body* b = w->box2dWorld->GetBodyList(); b; b = b->GetNext()) {
            if (b == looseBody) EXPECT_EQ(userShape(b), nullptr);  // kept, unnamed, until the step ends
        }
    };
    for (int i = 0; i < 120 && contacts == 0; ++i) world->step();
    ASSERT_GE(contacts, 1);
    EXPECT_FALSE(bodyListHolds(world->box2dWorld.get(), looseBody));
    EXPECT_EQ(world->box2dWorld->GetJointCount(), 0);
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 2);  // ground and falling
    stepTimes(*world, 10);
}

}  // namespace
