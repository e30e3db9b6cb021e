// One step of a level-sized world: 300 bodies (polygons of 3 to 20 vertices, circles, composed
// bodies) with pins and ropes, at the play view's 1/60 s and 18/14 iterations.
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
#include <memory>
#include <vector>

namespace {

constexpr float kRatio = 60.0f;
constexpr int kColumns = 20;
constexpr int kRows = 15;
constexpr float kSpacing = 40.0f;

void describe(Shapes::Shape* shape, bool dynamic) {
    shape->bodyDescriptor = dynamic ? Box2DBodyDescriptor::dynamicBody() : Box2DBodyDescriptor::staticBody();
    shape->fixtureDescriptor = AssignForwardRef(new Box2DFixtureDescriptor());
    shape->fixtureDescriptor->density = 1.0f;
    shape->fixtureDescriptor->friction = 0.4f;
}

struct Level {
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

        std::vector<Shapes::Shape*> made;
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                const int i = row * kColumns + column;
                eng::Vec2 at{(static_cast<float>(column) - kColumns / 2.0f + 0.5f) * kSpacing,
                             60.0f + static_cast<float>(row) * kSpacing};
                Shapes::Shape* shape = nullptr;
                switch (i % 3) {
                    case 0: {
                        Box2DPolygon* polygon = Box2DPolygon::create();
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
                if (world->addShape(shape)) ++bodies;
                made.push_back(shape);
            }
        }
        // Pins between neighbours of the lowest row, ropes from the ceiling to the top row.
        for (int column = 0; column + 1 < kColumns; column += 2) {
            Box2DRevoluteJoint* pin = Box2DRevoluteJoint::create();
            pin->shapeA = made[column];
            pin->shapeB = made[column + 1];
            pin->localAnchorA = {kSpacing / 2, 0};
            pin->localAnchorB = {-kSpacing / 2, 0};
            if (world->addJoint(pin)) ++joints;
        }
        for (int column = 0; column < kColumns; column += 2) {
            Shapes::Shape* end = made[(kRows - 1) * kColumns + column];
            Box2DRopeJoint* rope = Box2DRopeJoint::create();
            rope->shapeA = ceiling;
            rope->shapeB = end;
            rope->localAnchorA = {end->position.x, 0};
            rope->maxLength = 1000 - end->position.y + 40;
            if (world->addJoint(rope)) ++joints;
        }
    }
};

void reportScene(benchmark::State& state, const Level& level) {
    state.counters["bodies"] = level.bodies;
    state.counters["joints"] = level.joints;
}

// The first second of a level: everything falls, piles up and starts touching.
void BM_StepWhileFalling(benchmark::State& state) {
    auto level = std::make_unique<Level>();
    reportScene(state, *level);
    int steps = 0;
    for (auto _ : state) {
        if (steps == 60) {
            state.PauseTiming();
            level.reset();
            level = std::make_unique<Level>();
            steps = 0;
            state.ResumeTiming();
        }
        level->world->step();
        ++steps;
    }
}
BENCHMARK(BM_StepWhileFalling)->Unit(benchmark::kMicrosecond);

// Ten seconds in: the pile rests (sleeping stays off, as the bodies' descriptions ask).
void BM_StepSettled(benchmark::State& state) {
    Level level;
    reportScene(state, level);
    for (int i = 0; i < 600; ++i) level.world->step();
    for (auto _ : state) level.world->step();
}
BENCHMARK(BM_StepSettled)->Unit(benchmark::kMicrosecond);

}  // namespace
