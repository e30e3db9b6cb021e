/*
 * Runs the Box2DWorld wrapper against the real Box2D world under it: stepping, adding, removing
 * and detaching shapes, contact delegates, step actions, ray casts and the world's own end.
 * Typically a test builds shapes with the scene helpers, adds them, steps, and then reads either
 * the raw b2Body or, after synchronizeShape, the shape itself. Bodies live in physics units and
 * shapes in shape units, 60 to one at the usual ratio, so an expected number belongs to one side
 * or the other. Descriptors have to be set before addShape, because the body and fixture are made
 * from them there.
 */
#include "WorldScene.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

using namespace scene;

// A leaning stack of boxes on a ground box: a scene whose outcome depends on the solver's
// iteration counts.
struct StackScene {
    // Declared before boxes and so destroyed after them: the boxes' references go while the world
    // still exists.
    ForwardRefPtr<Box2DWorld> world = makeWorld();
    std::vector<ForwardRefPtr<Box2DPolygon>> boxes;

    // Box i has its centre at 20 + 41 * i, so neighbouring boxes start about 1 unit apart, and
    // each is shifted 3 units and turned 0.05 radians more than the one below. The ground's top
    // lies at y = 0. Two scenes built this way are identical, which the step comparison relies on.
    StackScene() {
        boxes.push_back(box(600, 20, {0, -10}, false));
        for (int i = 0; i < 6; ++i) {
            boxes.push_back(
                box(40, 40, {3.0f * static_cast<float>(i), 20.0f + 41.0f * static_cast<float>(i)}, true));
            boxes.back()->rotation = 0.05f * static_cast<float>(i);
        }
        for (auto& b : boxes) world->addShape(b.get());
    }
    std::vector<b2Vec2> positions() const {
        std::vector<b2Vec2> out;
        for (const auto& b : boxes) out.push_back(b->body->GetPosition());
        return out;
    }
};

// Compares without tolerance: two identical scenes stepped the same way should give the very same
// floats, and a difference in settings is meant to show.
bool samePositions(const std::vector<b2Vec2>& a, const std::vector<b2Vec2>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
    }
    return a.size() == b.size();
}

TEST(WorldStepping, NewWorldStepsASixtiethWithEightAndThreeIterations) {
    eng::AutoreleasePool::Scope pool;
    StackScene scene;
    EXPECT_EQ(scene.world->timeStep, 1.0f / 60.0f);
    EXPECT_EQ(scene.world->velocityIterations, 8);
    EXPECT_EQ(scene.world->positionIterations, 3);
}

TEST(WorldStepping, StepUsesTheIterationCountsInForce) {
    eng::AutoreleasePool::Scope pool;
    struct Case {
        int velocity, position;
    };
    std::vector<std::vector<b2Vec2>> outcomes;
    for (Case c : {Case{8, 3}, Case{18, 14}}) {
        SCOPED_TRACE(testing::Message() << c.velocity << "/" << c.position);
        StackScene wrapped;
        // The 8/3 case leaves the world untouched, so it also proves that the defaults are what
        // step passes on.
        if (c.velocity != 8) {
            wrapped.world->velocityIterations = c.velocity;
            wrapped.world->positionIterations = c.position;
        }
        StackScene reference;
        for (int i = 0; i < 90; ++i) {
            wrapped.world->step();
            reference.world->box2dWorld->Step(1.0f / 60.0f, c.velocity, c.position);
        }
        EXPECT_TRUE(samePositions(wrapped.positions(), reference.positions()));
        outcomes.push_back(wrapped.positions());
    }
    // The scene tells the two settings apart, so the equalities above mean something.
    EXPECT_FALSE(samePositions(outcomes[0], outcomes[1]));
}

TEST_F(Fixture, ShapesFailToEnterTwiceOrWithoutDescriptions) {
    int added = 0;
    world->didAddShapeCallback = [&](Shapes::Shape*) { ++added; };
    auto first = box(20, 20, {0, 0}, true);
    ASSERT_TRUE(world->addShape(first.get()));
    // A refused shape must leave no trace: no entry in the list, no callback, no body. The saved
    // pointer also shows that adding the first shape again does not replace its body.
    b2Body* body = first->body;

    EXPECT_FALSE(world->addShape(first.get()));
    auto noFixture = box(20, 20, {50, 0}, true);
    noFixture->fixtureDescriptor.reset();
    EXPECT_FALSE(world->addShape(noFixture.get()));
    auto noBody = box(20, 20, {100, 0}, true);
    noBody->bodyDescriptor.reset();
    EXPECT_FALSE(world->addShape(noBody.get()));

    EXPECT_EQ(world->shapes.size(), 1u);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(first->body, body);
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 1);
    EXPECT_EQ(noFixture->body, nullptr);
    EXPECT_EQ(noBody->world, nullptr);
}

TEST_F(Fixture, AddShapeAtIndexInsertsThere) {
    auto a = box(10, 10, {0, 0}, true), b = box(10, 10, {20, 0}, true), c = box(10, 10, {40, 0}, true);
    ASSERT_TRUE(world->addShape(a.get()));
    ASSERT_TRUE(world->addShape(b.get()));
    ASSERT_TRUE(world->addShape(c.get(), 0));
    ASSERT_EQ(world->shapes.size(), 3u);
    EXPECT_EQ(world->shapes[0], c.get());
    EXPECT_EQ(world->shapes[1], a.get());
    EXPECT_EQ(world->shapes[2], b.get());
    EXPECT_EQ(a->world, world.get());
}

// At ratio 60 the shape position (120, -60) becomes (2, -1) on the body, while the angle passes
// unscaled. The user data of both body and fixture points back to the shape, which is how code
// holding just a b2Fixture or b2Body finds its wrapper.
TEST_F(Fixture, BodyTakesTheShapePlacementAndDescription) {
    auto shape = box(30, 30, {120, -60}, true);
    shape->rotation = 0.5f;
    shape->bodyDescriptor->linearDamping = 0.25f;
    shape->bodyDescriptor->bullet = true;
    shape->fixtureDescriptor->friction = 0.7f;
    shape->fixtureDescriptor->contactFilter->groupIndex = 3;
    ASSERT_TRUE(world->addShape(shape.get()));
    b2Body* body = shape->body;
    EXPECT_FLOAT_EQ(body->GetPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(body->GetPosition().y, -1.0f);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(body->GetLinearDamping(), 0.25f);
    EXPECT_TRUE(body->IsBullet());
    EXPECT_EQ(userShape(body), shape.get());
    ASSERT_EQ(shape->fixture, body->GetFixtureList());
    EXPECT_FLOAT_EQ(shape->fixture->GetFriction(), 0.7f);
    EXPECT_EQ(shape->fixture->GetFilterData().groupIndex, 3);
    EXPECT_EQ(userShape(shape->fixture), shape.get());
}

// The body's user data names the composed shape, while each fixture's names its own child. A
// child's body stays null, because the one body belongs to the parent.
TEST_F(Fixture, ComposedShapeIsOneBodyWithAFixturePerChild) {
    ForwardRefPtr<Box2DComposedShape> composed = Box2DComposedShape::create();
    composed->position = {60, 120};
    describe(composed.get(), true);
    std::vector<Shapes::Polygon*> children;
    for (int i = 0; i < 3; ++i) {
        Shapes::Polygon* child = Shapes::Polygon::create();
        child->setAsBoxOfSizeAtCenter(eng::Size(10, 10), {15.0f * static_cast<float>(i), 0});
        composed->addShape(child);
        children.push_back(child);
    }
    ASSERT_TRUE(world->addShape(composed.get()));
    b2Body* body = composed->body;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 1);
    EXPECT_EQ(userShape(body), composed.get());
    EXPECT_EQ(fixtureCount(body), 3);
    std::set<Shapes::Shape*> owners;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) owners.insert(userShape(f));
    EXPECT_EQ(owners, std::set<Shapes::Shape*>(children.begin(), children.end()));
    for (Shapes::Polygon* child : children) {
        EXPECT_EQ(child->body, nullptr);
        ASSERT_NE(child->fixture, nullptr);
        EXPECT_EQ(userShape(child->fixture), child);
        // Built with the parent's description: the child has none of its own.
        EXPECT_FLOAT_EQ(child->fixture->GetDensity(), 1.0f);
    }
}

// Hands back the raw pointer from create, owned by the pool, so a pool must be open in the caller;
// the header's builders return an owning pointer instead.
Shapes::Polygon* regularPolygon(int sides, float radius) {
    Shapes::Polygon* polygon = Box2DPolygon::create();
    polygon->setAsPolygonOfRadius(radius, sides, 0.0f);
    return polygon;
}

TEST_F(Fixture, SolidPolygonsNeedThreeToTwentyVertices) {
    struct Case {
        int vertices;
        bool accepted;
    } cases[] = {{2, false}, {3, true}, {20, true}, {21, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertices);
        // A new capture each round, so the count covers this polygon alone: one message about
        // vertices on refusal, none on success.
        eng::LogCapture log;
        Shapes::Polygon* polygon = regularPolygon(c.vertices, 60);
        describe(polygon, true);
        EXPECT_EQ(world->addShape(polygon), c.accepted);
        EXPECT_EQ(log.count("vertices"), c.accepted ? 0u : 1u);
        if (c.accepted) {
            ASSERT_EQ(polygon->fixture->GetType(), b2Shape::e_polygon);
            EXPECT_EQ(static_cast<b2PolygonShape*>(polygon->fixture->GetShape())->m_count, c.vertices);
        } else {
            EXPECT_EQ(polygon->body, nullptr);
            EXPECT_EQ(polygon->world, nullptr);
        }
    }
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 2);
}

// One unusable child does not sink the whole shape: of 5, 21 and 2 vertices only the 5-gon becomes
// a fixture, and each of the other two is logged.
TEST_F(Fixture, ComposedShapeSkipsChildrenBox2DCannotTake) {
    eng::LogCapture log;
    ForwardRefPtr<Box2DComposedShape> composed = Box2DComposedShape::create();
    describe(composed.get(), true);
    Shapes::Polygon* good = regularPolygon(5, 30);
    composed->addShape(good);
    composed->addShape(regularPolygon(21, 30));
    composed->addShape(regularPolygon(2, 30));
    ASSERT_TRUE(world->addShape(composed.get()));
    ASSERT_EQ(fixtureCount(composed->body), 1);
    EXPECT_EQ(userShape(composed->body->GetFixtureList()), good);
    EXPECT_EQ(log.count("vertices"), 2u);
}

// Where the ball comes to rest tells hollow from solid. The rectangle spans -200 to 200 and the
// ball's radius is 10, so the centre ends near -190 inside the chain or near 210 on the box.
TEST_F(Fixture, RectangleChainIsAHollowLoopAndOtherwiseASolidBox) {
    struct Case {
        bool chain;
        float dropFrom;
        float restsAt;  // the circle's centre, shape units
    } cases[] = {
        {true, 0.0f, -200.0f + 10.0f},    // inside the outline, on its bottom edge
        {false, 260.0f, 200.0f + 10.0f},  // on top of the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        auto rectangle = ForwardRefPtr<Box2DRectangle>(Box2DRectangle::create());
        rectangle->setSize(eng::Size(400, 400));
        describe(rectangle.get(), false, c.chain);
        ForwardRefPtr<Box2DWorld> local = makeWorld();
        ASSERT_TRUE(local->addShape(rectangle.get()));
        const b2Shape* shape = rectangle->fixture->GetShape();
        if (c.chain) {
            ASSERT_EQ(shape->GetType(), b2Shape::e_chain);
            EXPECT_EQ(shape->GetChildCount(), 4);
        } else {
            ASSERT_EQ(shape->GetType(), b2Shape::e_polygon);
            EXPECT_EQ(static_cast<const b2PolygonShape*>(shape)->m_count, 4);
        }
        auto circle = ball(10, {0, c.dropFrom});
        ASSERT_TRUE(local->addShape(circle.get()));
        stepTimes(*local, 240);
        local->synchronizeShape(circle.get());
        EXPECT_NEAR(circle->position.y, c.restsAt, 1.0f);
        EXPECT_NEAR(circle->position.x, 0.0f, 1.0f);
    }
}

TEST_F(Fixture, PolygonChainsAreOpenOrClosedWithThePolygon) {
    struct Case {
        bool closed;
        int edges;
    } cases[] = {{true, 4}, {false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closed);
        Box2DPolygon* polygon = Box2DPolygon::create();
        polygon->setAsBoxOfSize(eng::Size(100, 100));
        polygon->closed = c.closed;
        describe(polygon, false, true);
        ASSERT_TRUE(world->addShape(polygon));
        const b2Shape* shape = polygon->fixture->GetShape();
        ASSERT_EQ(shape->GetType(), b2Shape::e_chain);
        EXPECT_EQ(shape->GetChildCount(), c.edges);
        // The two-argument form reads the same flag from the description.
        auto standalone = Box2DWorld::createShapeWithRatio(kRatio, polygon);
        ASSERT_NE(standalone, nullptr);
        EXPECT_EQ(standalone->GetType(), b2Shape::e_chain);
        EXPECT_EQ(standalone->GetChildCount(), c.edges);
    }
}

TEST_F(Fixture, LinesAreTwoSidedEdges) {
    // A wall of one line. Box2D puts the front of an edge on its right (below this one): a ball
    // resting on top shows the edge is not one-sided.
    ForwardRefPtr<Box2DComposedShape> wall = Box2DComposedShape::create();
    // The line has no descriptors of its own; its fixture is made from the wall's.
    describe(wall.get(), false);
    Shapes::Line* line = Shapes::Line::create();
    line->start = {-300, 0};
    line->end = {300, 0};
    wall->addShape(line);
    ASSERT_TRUE(world->addShape(wall.get()));
    ASSERT_EQ(line->fixture->GetType(), b2Shape::e_edge);
    EXPECT_FALSE(static_cast<b2EdgeShape*>(line->fixture->GetShape())->m_oneSided);
    auto above = ball(10, {0, 60});
    ASSERT_TRUE(world->addShape(above.get()));
    stepTimes(*world, 120);
    world->synchronizeShape(above.get());
    EXPECT_NEAR(above->position.y, 10.0f, 1.0f);
}

TEST_F(Fixture, SynchronizeWritesBodyOriginAndAngleInShapeUnits) {
    auto shape = box(20, 20, {30, 300}, true);
    ASSERT_TRUE(world->addShape(shape.get()));
    // The spin makes the angle change as well; 30 steps of a sixtieth are half a second of falling
    // and turning.
    shape->body->SetAngularVelocity(1.0f);
    stepTimes(*world, 30);
    world->synchronizeShape(shape.get());
    EXPECT_FLOAT_EQ(shape->position.x, shape->body->GetPosition().x * kRatio);
    EXPECT_FLOAT_EQ(shape->position.y, shape->body->GetPosition().y * kRatio);
    // This and the last check show that the body really moved, so the equalities above are not met
    // by the starting values.
    EXPECT_LT(shape->position.y, 300.0f);
    EXPECT_FLOAT_EQ(shape->rotation, shape->body->GetAngle());
    EXPECT_NE(shape->rotation, 0.0f);
}

// Uses 48 rather than the header's 60, so a conversion with a fixed ratio would fail: 96 / 48 = 2
// and -24 / 48 = -0.5. The static pair leaves numbers as they are.
TEST(WorldUnits, RatioConversionsAreInverseAndPlainOnesUnscaled) {
    ForwardRefPtr<Box2DWorld> world = makeWorld(48.0f);
    b2Vec2 physics = world->addRatioToPoint({96, -24});
    EXPECT_FLOAT_EQ(physics.x, 2.0f);
    EXPECT_FLOAT_EQ(physics.y, -0.5f);
    EXPECT_EQ(world->removeRatioFromPoint(physics), eng::Vec2(96, -24));
    b2Vec2 plain = Box2DWorld::pointToBox2DVect({96, -24});
    EXPECT_EQ(plain.x, 96.0f);
    EXPECT_EQ(Box2DWorld::box2DVectToPoint(plain), eng::Vec2(96, -24));
}

// Removing a shape unlists it but leaves its body alone while someone still holds the wrapper. The
// body count drops from 1 to 0 when the last reference goes.
TEST_F(Fixture, RemovedShapeKeepsItsBodyUntilItGoes) {
    int removed = 0;
    world->willRemoveShapeCallback = [&](Shapes::Shape* shape) {
        ++removed;
        EXPECT_TRUE(world->shapes.contains(shape));  // told before it leaves
    };
    ForwardRefPtr<Box2DPolygon> shape = box(20, 20, {0, 0}, true);
    ASSERT_TRUE(world->addShape(shape.get()));
    world->removeShape(shape.get());
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(world->shapes.empty());
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 1);
    EXPECT_NE(shape->body, nullptr);
    shape.reset();
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 0);
}

// Unlike removal, detaching destroys the body at once and clears the body, fixture and world
// pointers. The descriptors go too, so the shape would need new ones before addShape could take it
// again.
TEST_F(Fixture, DetachDestroysTheBodyAndReleasesTheDescriptions) {
    auto shape = box(20, 20, {0, 0}, true);
    ASSERT_TRUE(world->addShape(shape.get()));
    world->detachShape(shape.get());
    EXPECT_EQ(world->box2dWorld->GetBodyCount(), 0);
    EXPECT_EQ(shape->body, nullptr);
    EXPECT_EQ(shape->fixture, nullptr);
    EXPECT_FALSE(shape->bodyDescriptor);
    EXPECT_FALSE(shape->fixtureDescriptor);
    EXPECT_EQ(shape->world, nullptr);
}

TEST(WorldLinks, ARemovedAndDetachedShapeMayOutliveItsWorld) {
    // As the play view takes a body out at the end of a frame while something else still holds it:
    // once the world is gone, the shape's own end must not reach back into it (under ASan and
    // UBSan a stale link is a use after free).
    eng::AutoreleasePool::Scope pool;
    ForwardRefPtr<Box2DWorld> world = makeWorld();
    ForwardRefPtr<Box2DComposedShape> body = Box2DComposedShape::create();
    Box2DPolygon* piece = Box2DPolygon::create();
    piece->setAsBoxOfSize(eng::Size(20, 20));
    body->addShape(piece);
    body->bodyDescriptor = Box2DBodyDescriptor::dynamicBody();
    body->fixtureDescriptor = AssignForwardRef(new Box2DFixtureDescriptor());
    ASSERT_TRUE(world->addShape(body.get()));
    // Removal takes the shape off the list, and detaching then clears its body and world pointers,
    // so no link to the world is left when world.reset runs.
    world->removeShape(body.get());
    world->detachShape(body.get());
    world.reset();
    EXPECT_EQ(body->world, nullptr);
    body.reset();
}

// Contacts -------------------------------------------------------------------------------------

struct RecordingDelegate : Box2DWorldContactFilterDelegate, Box2DWorldContactListenerDelegate {
    bool collide = true;
    int begins = 0, ends = 0, preSolves = 0, postSolves = 0;
    // Optional hook, run after the count is raised and inside the world step, where Box2D has its
    // world locked.
    std::function<void(Box2DWorld*)> onBegin;

    bool shouldCollide(Box2DWorld*, b2Fixture*, b2Fixture*) override { return collide; }
    void beginContact(Box2DWorld* world, b2Contact*) override {
        ++begins;
        if (onBegin) onBegin(world);
    }
    void endContact(Box2DWorld*, b2Contact*) override { ++ends; }
    void preSolveContact(Box2DWorld*, b2Contact*, const b2Manifold*) override { ++preSolves; }
    void postSolveContact(Box2DWorld*, b2Contact*, const b2ContactImpulse*) override { ++postSolves; }
};

TEST_F(Fixture, FilterDelegateAloneDecidesWhatCollides) {
    // In the first row delegateSays has no effect, as no delegate is set: the pair collides then.
    // In the other two the delegate's answer decides.
    struct Case {
        bool withDelegate;
        bool delegateSays;
        bool restsOnGround;
    } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.withDelegate << c.delegateSays);
        ForwardRefPtr<Box2DWorld> local = makeWorld();
        RecordingDelegate delegate;
        delegate.collide = c.delegateSays;
        if (c.withDelegate) local->contactFilterDelegate = &delegate;
        auto ground = box(400, 20, {0, -10}, false);
        auto falling = ball(10, {0, 40});
        // Box2D's own rule would keep these apart.
        falling->fixtureDescriptor->contactFilter->maskBits = 0;
        // In Box2D a shared negative group forbids contact before the masks are even looked at;
        // here both would say no.
        ground->fixtureDescriptor->contactFilter->groupIndex = -1;
        falling->fixtureDescriptor->contactFilter->groupIndex = -1;
        ASSERT_TRUE(local->addShape(ground.get()));
        ASSERT_TRUE(local->addShape(falling.get()));
        stepTimes(*local, 90);
        local->synchronizeShape(falling.get());
        if (c.restsOnGround) {
            EXPECT_NEAR(falling->position.y, 10.0f, 1.0f);
        } else {
            // 90 steps are 1.5 seconds, a free fall of about 11 m or 660 units, so a ball that
            // passes the ground is far below -50.
            EXPECT_LT(falling->position.y, -50.0f);
        }
    }
}

TEST_F(Fixture, ListenerDelegateReceivesEveryContactEvent) {
    RecordingDelegate delegate;
    auto ground = box(400, 20, {0, -10}, false);
    auto falling = ball(10, {0, 40});
    ASSERT_TRUE(world->addShape(ground.get()));
    ASSERT_TRUE(world->addShape(falling.get()));
    stepTimes(*world, 30);  // events without a delegate are dropped
    world->contactListenerDelegate = &delegate;
    // The ball had about 0.5 m to fall and landed after some 0.32 seconds, within those 30 steps,
    // so its contact began unseen. Lifting it to 1 m, 60 units, ends that contact and lets it land
    // once more, which gives one end and one begin.
    falling->body->SetTransform(b2Vec2(0, 1), 0);
    falling->body->SetLinearVelocity(b2Vec2(0, 0));
    stepTimes(*world, 60);
    EXPECT_EQ(delegate.ends, 1);
    EXPECT_EQ(delegate.begins, 1);
    EXPECT_GT(delegate.preSolves, 0);
    EXPECT_GT(delegate.postSolves, 0);
}

// Step actions ---------------------------------------------------------------------------------

TEST_F(Fixture, ActionQueuedInAContactRunsAfterThatStepOnly) {
    RecordingDelegate delegate;
    world->contactListenerDelegate = &delegate;
    auto ground = box(400, 20, {0, -10}, false);
    auto falling = ball(10, {0, 40});
    ASSERT_TRUE(world->addShape(ground.get()));
    ASSERT_TRUE(world->addShape(falling.get()));

    auto debris = ball(5, {200, 200});
    // The queue takes a pointer, so the action object must outlive the step that runs it, as a
    // local declared out here does.
    Box2DWorldStepAction addDebris;
    int runs = 0;
    int stepOfContact = -1, stepOfRun = -1, steps = 0;
    bool addedInside = false;
    delegate.onBegin = [&](Box2DWorld* w) {
        if (stepOfContact >= 0) return;
        stepOfContact = steps;
        // Inside a step the world takes no new body.
        eng::LogCapture log;
        // Box2D's world is locked during contact callbacks, so addShape has to refuse; queuing an
        // action is the way to add a body from here.
        addedInside = w->addShape(ball(1, {0, 500}).get());
        addDebris.action = [&] {
            ++runs;
            stepOfRun = steps;
            EXPECT_TRUE(world->addShape(debris.get()));
        };
        w->addStepAction(&addDebris);
    };
    // steps is raised after step returns, so a contact and an action that read the same value ran
    // within the same step call.
    for (; steps < 90; ++steps) world->step();
    EXPECT_FALSE(addedInside);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(stepOfRun, stepOfContact);
    EXPECT_FALSE(addDebris.action);
    EXPECT_TRUE(world->stepActions.empty());
    EXPECT_NE(debris->body, nullptr);
}

TEST_F(Fixture, ActionsQueuedByActionsRunInTheSameStepAndEachOnce) {
    std::vector<std::string> order;
    Box2DWorldStepAction first, second, empty;
    second.action = [&] { order.push_back("second"); };
    // first queues second while the queue is being run, so the run must notice entries appended on
    // the way instead of stopping at the old length.
    first.action = [&] {
        order.push_back("first");
        world->addStepAction(&second);
    };
    world->addStepAction(&first);
    world->addStepAction(&first);  // queued twice, runs once
    world->addStepAction(&empty);  // nothing to run: not queued
    world->addStepAction(nullptr);
    // Both entries for first are in the queue: duplicates are not filtered on entry, and the
    // second one finds the function already spent.
    EXPECT_EQ(world->stepActions.size(), 2u);
    world->step();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(world->stepActions.empty());
    world->step();
    EXPECT_EQ(order.size(), 2u);

    second.action = [&] { order.push_back("again"); };
    world->addStepAction(&second);
    world->applyActions();
    EXPECT_EQ(order.back(), "again");
}

// Ray casts ------------------------------------------------------------------------------------

TEST_F(Fixture, RayCastAnswersDecideHowManyFixturesAreReported) {
    std::vector<ForwardRefPtr<Box2DPolygon>> boxes;
    for (int i = 0; i < 3; ++i) {
        boxes.push_back(box(20, 20, {60.0f * static_cast<float>(i), 0}, false));
        ASSERT_TRUE(world->addShape(boxes.back().get()));
    }
    auto offTheRay = box(20, 20, {60, 200}, false);
    ASSERT_TRUE(world->addShape(offTheRay.get()));
    // The answer follows Box2D's convention: 1 goes on with the whole ray, 0 ends it, -1 ignores
    // this fixture and goes on. Hence 3, 1 and 3 of the three boxes on the ray.
    struct Case {
        float answer;
        size_t reported;
    } cases[] = {{1.0f, 3}, {0.0f, 1}, {-1.0f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        Box2DRayCastCallback callback;
        // A set, because Box2D promises no order along the ray; after an answer of 0 it does not
        // matter which box was hit.
        std::set<Shapes::Shape*> hit;
        callback.callback = [&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2&, float) {
            hit.insert(userShape(fixture));
            EXPECT_NEAR(point.y, 0.0f, 1e-5f);  // physics units
            // The ray enters the boxes at x = -10, 50 and 110, which are about -0.17, 0.83 and
            // 1.83 in physics units. In shape units each would be beyond 3 in size, so this
            // catches an unconverted point.
            EXPECT_LT(std::fabs(point.x), 3.0f);
            return c.answer;
        };
        world->rayCastWithCallback(&callback, {-100, 0}, {300, 0});
        EXPECT_EQ(hit.size(), c.reported);
        EXPECT_EQ(hit.count(offTheRay.get()), 0u);
    }
}

TEST_F(Fixture, RayCastWithoutACallbackEndsAtTheFirstFixture) {
    auto target = box(20, 20, {0, 0}, false);
    ASSERT_TRUE(world->addShape(target.get()));
    Box2DRayCastCallback callback;
    int calls = 0;
    callback.callback = [&](b2Fixture*, const b2Vec2&, const b2Vec2&, float) {
        ++calls;
        return 1.0f;
    };
    // The adapter is the object Box2D calls; it passes hits on to the callback set on it. With
    // none set it answers 0, which ends the ray.
    Box2DWorldCallback* adapter = callback.worldCallback;
    adapter->setCallBack(nullptr);
    EXPECT_EQ(adapter->ReportFixture(target->fixture, b2Vec2(0, 0), b2Vec2(1, 0), 0.5f), 0.0f);
    world->rayCastWithCallback(&callback, {-100, 0}, {100, 0});
    EXPECT_EQ(calls, 0);
    adapter->setCallBack(&callback);
    world->rayCastWithCallback(&callback, {-100, 0}, {100, 0});
    EXPECT_EQ(calls, 1);
    // Box2D's tree asserts that a ray has some length, so starting and ending at the same point is
    // a case of its own; nothing is reported.
    world->rayCastWithCallback(&callback, {-100, 0}, {-100, 0});  // no length: nothing
    EXPECT_EQ(calls, 1);
}

// The world's end ------------------------------------------------------------------------------

TEST(WorldDestruction, ReportsJointsThenShapesAndLeavesNoStaleLinks) {
    eng::AutoreleasePool::Scope pool;
    std::vector<std::string> events;
    // Declared outside the block so that it outlives the world, which goes at the closing brace
    // along with the other handles. events is out here too, since the callbacks write to it while
    // the world is being destroyed.
    ForwardRefPtr<Box2DPolygon> survivor;
    {
        ForwardRefPtr<Box2DWorld> world = makeWorld();
        world->willRemoveJointCallback = [&](Box2DJoint*) { events.push_back("joint"); };
        world->willRemoveShapeCallback = [&](Shapes::Shape*) { events.push_back("shape"); };
        auto a = box(20, 20, {0, 0}, false);
        survivor = box(20, 20, {0, -100}, true);
        ASSERT_TRUE(world->addShape(a.get()));
        ASSERT_TRUE(world->addShape(survivor.get()));
        ForwardRefPtr<Box2DRevoluteJoint> pin = Box2DRevoluteJoint::create();
        pin->shapeA = a.get();
        pin->shapeB = survivor.get();
        ASSERT_TRUE(world->addJoint(pin.get()));
    }
    // Destruction runs the same callbacks as removal, with the joint ahead of the two shapes it
    // connects.
    EXPECT_EQ(events, (std::vector<std::string>{"joint", "shape", "shape"}));
    // Held here, the shape forgot the world and its body; letting it go touches nothing.
    EXPECT_EQ(survivor->world, nullptr);
    EXPECT_EQ(survivor->body, nullptr);
    EXPECT_EQ(survivor->fixture, nullptr);
    survivor.reset();
}

}  // namespace
