// One step of a level-sized world: 300 bodies (polygons of 3 to 20 vertices, circles, composed
// bodies) with pins and ropes, at the play view's 1/60 s and 18/14 iterations. Each step is timed
// (p50/p95), and a raw-Box2D twin of the same scene (every body, fixture and joint copied into a
// plain b2World: no contact listener, no filter, no step actions) is stepped beside it in the same
// loop, so the wrapper's cost is the ratio of the two.
#include "core/physics/Box2DCircle.h"
#include "core/physics/Box2DComposedShape.h"
#include "core/physics/Box2DPolygon.h"
#include "core/physics/Box2DRectangle.h"
#include "core/physics/Box2DRevoluteJoint.h"
#include "core/physics/Box2DRopeJoint.h"
#include "core/physics/Box2DWorld.h"
#include "engine/base/AutoreleasePool.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include "support/Samples.h"

namespace {

// Builds a level through the wrapper classes, copies its Box2D world into a plain one and times a
// step of each in turn. Level fills the wrapper's world, RawTwin reads that world's lists to make
// the copy, and Twins owns both and keeps them in step. The copy has to be taken before either
// world moves, since from then on nothing passes between them. One benchmark rebuilds the pair
// after every 60 steps, the other lets it settle for 600 steps first. Both end in reportTwins,
// which sets the two sides next to each other.
constexpr float kRatio = 60.0f;
constexpr int kColumns = 20;
constexpr int kRows = 15;
constexpr float kSpacing = 40.0f;

// Gives a shape its body and fixture descriptions. Level calls it before each addShape, so the
// world finds them in place when it takes the shape. Every shape gets a fixture descriptor of its
// own, so changing one leaves the others alone.
void describe(Shapes::Shape* shape, bool dynamic) {
    shape->bodyDescriptor = dynamic ? Box2DBodyDescriptor::dynamicBody() : Box2DBodyDescriptor::staticBody();
    shape->fixtureDescriptor = AssignForwardRef(new Box2DFixtureDescriptor());
    shape->fixtureDescriptor->density = 1.0f;
    shape->fixtureDescriptor->friction = 0.4f;
}

struct Level {
    // Declared first, so the pool scope opens before the world and shapes are made and closes
    // after the world reference has been released.
    eng::AutoreleasePool::Scope pool;
    ForwardRefPtr<Box2DWorld> world;
    int bodies = 0;
    int joints = 0;

    Level() {
        world = AssignForwardRef(new Box2DWorld(b2Vec2(0.0f, -9.81f)));
        world->ratio = kRatio;
        world->velocityIterations = 18;
        world->positionIterations = 14;

        const float width = kColumns * kSpacing;
        Box2DComposedShape* walls = Box2DComposedShape::create();
        describe(walls, false);
        // Each entry is centre x, centre y, width and height. The floor spans y from -40 to 0, so
        // its top is at 0. With a width of 800 the side walls are centred at -420 and 420 and
        // their inner faces lie at -400 and 400. The floor is 80 wider than the play area, so it
        // reaches under both walls.
        for (auto [x, y, w, h] : {std::array<float, 4>{0, -20, width + 80, 40},
                                  std::array<float, 4>{-width / 2 - 20, 500, 40, 1100},
                                  std::array<float, 4>{width / 2 + 20, 500, 40, 1100}}) {
            Shapes::Polygon* part = Shapes::Polygon::create();
            part->setAsBoxOfSizeAtCenter(eng::Size(w, h), {x, y});
            walls->addShape(part);
        }
        world->addShape(walls);
        Box2DPolygon* ceiling = Box2DPolygon::create();
        ceiling->setAsBoxOfSize(eng::Size(width, 10));
        ceiling->position = {0, 1000};
        describe(ceiling, false);
        world->addShape(ceiling);

        // Indexed as row * kColumns + column, which the joint loops below rely on. A shape is
        // therefore appended even when addShape reports failure.
        std::vector<Shapes::Shape*> made;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const int i = row * kColumns + column;
                // Centres the grid on x = 0: column 0 lies at (0 - 10 + 0.5) * 40 = -380 and
                // column 19 at 380. Rows go from y = 60 up to 620.
                eng::Vec2 at{(static_cast<float>(column) - kColumns / 2.0f + 0.5f) * kSpacing,
                             60.0f + static_cast<float>(row) * kSpacing};
                Shapes::Shape* shape = nullptr;
                // Gives 100 bodies of each kind. A row holds 20 bodies, which is not a multiple of
                // 3, so the kinds shift from row to row instead of forming columns.
                switch (i % 3) {
                    case 0: {
                        Box2DPolygon* polygon = Box2DPolygon::create();
                        // Only multiples of 3 reach this case, so the corner counts are 3, 6, 9,
                        // 12, 15 and 18: i = 33 gives 3 + 15 = 18. The angle grows with i, so the
                        // polygons do not all start at the same tilt.
                        polygon->setAsPolygonOfRadius(15.0f, 3 + i % 18, 0.1f * static_cast<float>(i));
                        shape = polygon;
                        break;
                    }
                    case 1: {
                        Box2DCircle* circle = Box2DCircle::create();
                        circle->radius = 12.0f;
                        shape = circle;
                        break;
                    }
                    default: {
                        Box2DComposedShape* composed = Box2DComposedShape::create();
                        for (int part = 0; part < 3; ++part) {
                            Shapes::Polygon* piece = Shapes::Polygon::create();
                            // The three boxes are centred at -10, 0 and 10 and touch edge to edge,
                            // making a bar 30 wide and 10 high.
                            piece->setAsBoxOfSizeAtCenter(eng::Size(10, 10),
                                                          {-10.0f + 10.0f * static_cast<float>(part), 0.0f});
                            composed->addShape(piece);
                        }
                        shape = composed;
                        break;
                    }
                }
                shape->position = at;
                describe(shape, true);
                // Only these grid bodies are counted. The walls and the ceiling are left out of
                // the bodies counter.
                if (world->addShape(shape)) ++bodies;
                made.push_back(shape);
            }
        }
        // Pins between neighbours of the lowest row, ropes from the ceiling to the top row.
        for (int column = 0; column + 1 < kColumns; column += 2) {
            Box2DRevoluteJoint* pin = Box2DRevoluteJoint::create();
            pin->shapeA = made[column];
            pin->shapeB = made[column + 1];
            // Neighbours are 40 apart, so 20 to the right of one and 20 to the left of the next is
            // the same point, and the pin starts without any error to correct. The loop pairs
            // columns 0 and 1, 2 and 3 and so on, ten pins in all.
            pin->localAnchorA = {kSpacing / 2, 0};
            pin->localAnchorB = {-kSpacing / 2, 0};
            if (world->addJoint(pin)) ++joints;
        }
        for (int column = 0; column < kColumns; column += 2) {
            Shapes::Shape* end = made[(kRows - 1) * kColumns + column];
            Box2DRopeJoint* rope = Box2DRopeJoint::create();
            rope->shapeA = ceiling;
            rope->shapeB = end;
            // The ceiling is centred on x = 0, so the body's own x puts the anchor straight above
            // it.
            rope->localAnchorA = {end->position.x, 0};
            // The top row is at y = 620, so the limit is 1000 - 620 + 40 = 420. The rope starts
            // with 40 of slack and the body can fall that far before it is held.
            rope->maxLength = 1000 - end->position.y + 40;
            if (world->addJoint(rope)) ++joints;
        }
    }
};

// The same bodies, fixtures and joints in a plain b2World, made in the same order (Box2D lists the
// newest first), so both worlds solve the same islands in the same order.
struct RawTwin {
    std::unique_ptr<b2World> world;
    int joints = 0;

    explicit RawTwin(b2World& from) : world(std::make_unique<b2World>(from.GetGravity())) {
        std::vector<b2Body*> bodies;
        for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) bodies.push_back(b);
        // Maps each source body to its copy, so the joints below can be attached to the matching
        // bodies of the new world.
        std::map<b2Body*, b2Body*> copies;
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
            b2Body* b = *it;
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.allowSleep = b->IsSleepingAllowed();
            def.awake = b->IsAwake();
            def.fixedRotation = b->IsFixedRotation();
            def.bullet = b->IsBullet();
            def.enabled = b->IsEnabled();
            def.gravityScale = b->GetGravityScale();
            b2Body* copy = world->CreateBody(&def);
            // Fixtures are also listed newest first, so they are collected and then added in
            // reverse, like the bodies.
            std::vector<b2Fixture*> fixtures;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
            for (auto f = fixtures.rbegin(); f != fixtures.rend(); ++f) {
                b2FixtureDef fd;
                // CreateFixture clones the shape, so the twin shares no geometry with the source
                // and may outlive it. The mass is not copied either: Box2D works it out from shape
                // and density.
                fd.shape = (*f)->GetShape();
                fd.density = (*f)->GetDensity();
                fd.friction = (*f)->GetFriction();
                fd.restitution = (*f)->GetRestitution();
                fd.restitutionThreshold = (*f)->GetRestitutionThreshold();
                fd.isSensor = (*f)->IsSensor();
                fd.filter = (*f)->GetFilterData();
                copy->CreateFixture(&fd);
            }
            copies[b] = copy;
        }
        std::vector<b2Joint*> list;
        for (b2Joint* j = from.GetJointList(); j; j = j->GetNext()) list.push_back(j);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            b2Joint* j = *it;
            b2Body* a = copies[j->GetBodyA()];
            b2Body* b = copies[j->GetBodyB()];
            // Only revolute and distance joints are copied, and a joint of another type is passed
            // over without an error. A new joint type in Level needs a branch here, or the two
            // worlds stop being the same scene. Comparing the joints and raw_joints counters shows
            // whether any were left out.
            if (j->GetType() == e_revoluteJoint) {
                auto* r = static_cast<b2RevoluteJoint*>(j);
                b2RevoluteJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = r->GetLocalAnchorA();
                def.localAnchorB = r->GetLocalAnchorB();
                // The limits are measured from this angle, so it has to be copied along with them.
                def.referenceAngle = r->GetReferenceAngle();
                def.enableLimit = r->IsLimitEnabled();
                def.lowerAngle = r->GetLowerLimit();
                def.upperAngle = r->GetUpperLimit();
                def.enableMotor = r->IsMotorEnabled();
                def.motorSpeed = r->GetMotorSpeed();
                def.maxMotorTorque = r->GetMaxMotorTorque();
                def.collideConnected = r->GetCollideConnected();
                world->CreateJoint(&def);
                ++joints;
            } else if (j->GetType() == e_distanceJoint) {
                auto* d = static_cast<b2DistanceJoint*>(j);
                b2DistanceJointDef def;
                def.bodyA = a;
                def.bodyB = b;
                def.localAnchorA = d->GetLocalAnchorA();
                def.localAnchorB = d->GetLocalAnchorB();
                def.length = d->GetLength();
                def.minLength = d->GetMinLength();
                def.maxLength = d->GetMaxLength();
                def.stiffness = d->GetStiffness();
                def.damping = d->GetDamping();
                def.collideConnected = d->GetCollideConnected();
                world->CreateJoint(&def);
                ++joints;
            }
        }
    }
};

int contactCount(b2World& world) {
    int touching = 0;
    // Box2D also lists pairs whose bounding boxes merely overlap, so only contacts that really
    // touch are counted.
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching() ? 1 : 0;
    return touching;
}

// Both worlds, stepped one after the other in each iteration: the wrapper's step, then the raw one.
struct Twins {
    std::unique_ptr<Level> level = std::make_unique<Level>();
    // Has to stay below level: members are initialised in order of declaration, and this one reads
    // the world that level has just built.
    std::unique_ptr<RawTwin> raw = std::make_unique<RawTwin>(*level->world->box2dWorld);

    void restart() {
        raw.reset();
        // The old level goes before the new one is built. A plain assignment would construct the
        // new level first, and the old pool scope would then close after the new one had opened.
        level.reset();
        level = std::make_unique<Level>();
        raw = std::make_unique<RawTwin>(*level->world->box2dWorld);
    }
    // Times both steps with three clock readings, the middle one ending the first span and
    // starting the second. The raw step takes its time step and iteration counts from the
    // wrapper's world, so both solvers are asked for the same work.
    void stepBoth(benchkit::Samples& wrapper, benchkit::Samples& plain, double& wrapperSeconds,
                  double& rawSeconds) {
        Box2DWorld& w = *level->world;
        auto t0 = std::chrono::steady_clock::now();
        w.step();
        auto t1 = std::chrono::steady_clock::now();
        raw->world->Step(w.timeStep, w.velocityIterations, w.positionIterations);
        auto t2 = std::chrono::steady_clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        const double b = std::chrono::duration<double>(t2 - t1).count();
        wrapper.add(a);
        plain.add(b);
        wrapperSeconds += a;
        rawSeconds += b;
    }
};

void reportTwins(benchmark::State& state, Twins& twins, benchkit::Samples& wrapper, benchkit::Samples& plain,
                 double wrapperSeconds, double rawSeconds) {
    state.counters["bodies"] = twins.level->bodies;
    state.counters["joints"] = twins.level->joints;
    state.counters["raw_joints"] = twins.raw->joints;
    // Counted once, at the end of the run. Close figures for the two worlds suggest that they
    // still hold a similar pile, without which the ratio would mean little.
    state.counters["contacts"] = contactCount(*twins.level->world->box2dWorld);
    state.counters["raw_contacts"] = contactCount(*twins.raw->world);
    wrapper.report(state);
    plain.report(state, "raw_");
    // The ratio of total times, not of the medians. A value of 1.2 means that the wrapper's steps
    // took 20 percent longer altogether.
    if (rawSeconds > 0) state.counters["wrapper_over_raw"] = wrapperSeconds / rawSeconds;
}

// The first second of a level: everything falls, piles up and starts touching. The benchmark's
// time is the wrapper's and the raw step's together; the counters split them.
void BM_StepWhileFalling(benchmark::State& state) {
    Twins twins;
    benchkit::Samples wrapper("us"), plain("us");
    double wrapperSeconds = 0, rawSeconds = 0;
    int steps = 0;
    for (auto _ : state) {
        // 60 steps of 1/60 s make one second. The rebuild runs with the timer paused, so it does
        // not count as step time, and the samples go on collecting across restarts.
        if (steps == 60) {
            state.PauseTiming();
            twins.restart();
            steps = 0;
            state.ResumeTiming();
        }
        twins.stepBoth(wrapper, plain, wrapperSeconds, rawSeconds);
        ++steps;
    }
    reportTwins(state, twins, wrapper, plain, wrapperSeconds, rawSeconds);
}
BENCHMARK(BM_StepWhileFalling)->Unit(benchmark::kMicrosecond);

// Ten seconds in: the pile rests (sleeping stays off, as the bodies' descriptions ask).
void BM_StepSettled(benchmark::State& state) {
    Twins twins;
    // These 600 steps run before the timed loop and enter neither the samples nor the benchmark's
    // time.
    for (int i = 0; i < 600; ++i) {
        twins.level->world->step();
        // The values are written out here, so they must be kept equal to the wrapper world's time
        // step and the iteration counts set in Level. Otherwise the two piles would settle under
        // different conditions.
        twins.raw->world->Step(1.0f / 60.0f, 18, 14);
    }
    benchkit::Samples wrapper("us"), plain("us");
    double wrapperSeconds = 0, rawSeconds = 0;
    for (auto _ : state) twins.stepBoth(wrapper, plain, wrapperSeconds, rawSeconds);
    reportTwins(state, twins, wrapper, plain, wrapperSeconds, rawSeconds);
}
BENCHMARK(BM_StepSettled)->Unit(benchmark::kMicrosecond);

}  // namespace
