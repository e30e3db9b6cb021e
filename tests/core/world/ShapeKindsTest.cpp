/*
 * Checks which polygons count as valid for Box2D at a given ratio, how short edges are merged
 * away, and what copying or destroying a physics shape does to its descriptors, body and joints.
 * The polygon validity tests need no world: they build shapes with the two helpers below and put
 * them straight to the validity methods. In the last test a shape leaves the world first and loses
 * its last reference second, because its body goes only with the wrapper.
 */
#include "WorldScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace scene;

// A power of two: thresholds times ratio (and ratio squared) stay exact in floats.
constexpr float kExactRatio = 64.0f;

// The scope empties its pool on return, so the returned pointer is the only owner. Corners keep
// the order given, which leaves the winding and the choice of closing edge to the caller.
ForwardRefPtr<Box2DPolygon> polygonOf(const std::vector<eng::Vec2>& points) {
    eng::AutoreleasePool::Scope own;
    ForwardRefPtr<Box2DPolygon> polygon = Box2DPolygon::create();
    for (eng::Vec2 p : points) polygon->addVertex(p);
    return polygon;
}

ForwardRefPtr<Box2DPolygon> regular(int sides, float radius) {
    eng::AutoreleasePool::Scope own;
    ForwardRefPtr<Box2DPolygon> polygon = Box2DPolygon::create();
    polygon->setAsPolygonOfRadius(radius, sides, 0.0f);
    return polygon;
}

TEST(PhysicsPolygon, ValidityFollowsBox2DLimits) {
    // 0.003 * 64 = 0.192 shape units. Lengths scale with the ratio and areas with its square, so
    // the area limit below is 0.00001 * 4096 = 0.04096.
    const float shortest = 0.003f * kExactRatio;                  // longest edge that is still too short
    const float smallest = 0.00001f * kExactRatio * kExactRatio;  // largest area still too small
    // The next float above the limit. Tested beside the limit itself it pins the comparison: equal
    // is refused, the smallest step above is accepted.
    const float justLonger = std::nextafter(shortest, 1.0f);
    struct Case {
        const char* name;
        std::function<ForwardRefPtr<Box2DPolygon>()> make;
        bool valid;
    } cases[] = {
        {"3 vertices", [] { return regular(3, 100); }, true},
        {"20 vertices", [] { return regular(20, 100); }, true},
        {"2 vertices",
         [] {
             return polygonOf({{0, 0}, {100, 0}});
         },
         false},
        {"21 vertices", [] { return regular(21, 100); }, false},
        {"counter-clockwise square",
         [] {
             return polygonOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
         },
         true},
        {"clockwise square",
         [] {
             // The corners of the case above walked the other way round. Lengths and extent are
             // unchanged, so only the winding can refuse it.
             return polygonOf({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
         },
         false},
        {"an edge of exactly the minimum",
         [&] {
             return polygonOf({{0, 0}, {shortest, 0}, {0, 10}});
         },
         false},
        {"an edge just above the minimum",
         [&] {
             return polygonOf({{0, 0}, {justLonger, 0}, {0, 10}});
         },
         true},
        {"a closing edge of exactly the minimum",
         [&] {
             // The same triangle started at another corner, so the short edge runs from the last
             // vertex back to the first. A check that stops at the last vertex would miss it.
             return polygonOf({{shortest, 0}, {0, 10}, {0, 0}});
         },
         false},
        {"an area of exactly the minimum",
         [&] {
             auto square = polygonOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
             square->area = smallest;  // the cached area is what the rule reads
             return square;
         },
         false},
        {"an area just above the minimum",
         [&] {
             auto square = polygonOf({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
             square->area = std::nextafter(smallest, 1.0f);
             return square;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.make()->isValidForBox2D(kExactRatio), c.valid);
    }
}

// An area of zero stands for "not computed yet": the validity check then works it out and stores
// it, here 10 * 10 = 100.
TEST(PhysicsPolygon, ValidityComputesAMissingArea) {
    auto square = polygonOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_EQ(square->area, 0.0f);
    EXPECT_TRUE(square->isValidForBox2D(1.0f));
    EXPECT_FLOAT_EQ(square->area, 100.0f);
}

TEST(PhysicsPolygon, ThresholdsAndEdgeTest) {
    auto polygon = polygonOf({});
    EXPECT_EQ(polygon->minEdgeLength, 0.003f);
    EXPECT_EQ(polygon->minArea, 0.00001f);
    EXPECT_FALSE(polygon->edgeIsValidForBox2D({0, 0}, {0.003f * kExactRatio, 0}, kExactRatio));
    EXPECT_TRUE(polygon->edgeIsValidForBox2D({0, 0}, {0, 0.2f}, kExactRatio));
}

// The limit is 0.192. The bottom-left cluster has edges of 0.05 and about 0.054, and the top-right
// pair lies 0.1 apart, so seven corners shrink to four.
TEST(PhysicsPolygon, ShortEdgesAreMergedUntilNoneIsLeft) {
    // A square with clusters of nearly coincident corners.
    auto polygon =
        polygonOf({{0, 0}, {0.05f, 0}, {0.1f, 0.02f}, {100, 0}, {100, 100}, {100, 100.1f}, {0, 100}});
    polygon->removeEdgesTooSmallForBox2D(kExactRatio);
    EXPECT_EQ(polygon->vertices.size(), 4u);
    // False means the pass found nothing to merge, so the call above had already gone on until no
    // short edge was left.
    EXPECT_FALSE(polygon->removeEdgesSmallerThanLength(0.003f * kExactRatio));
    EXPECT_TRUE(polygon->isValidForBox2D(kExactRatio));
}

// The 0.1 edge is under the limit of 0.192, but merging it would leave two vertices, so removal
// stops at three. Callers must therefore still ask for validity after cleaning up.
TEST(PhysicsPolygon, TriangleKeepsItsShortEdgeAndStaysInvalid) {
    auto triangle = polygonOf({{0, 0}, {0.1f, 0}, {0, 100}});
    triangle->removeEdgesTooSmallForBox2D(kExactRatio);
    EXPECT_EQ(triangle->vertices.size(), 3u);
    EXPECT_FALSE(triangle->isValidForBox2D(kExactRatio));
}

TEST_F(Fixture, PhysicsCopiesTakeTheirOwnDescriptionsAndNoWorld) {
    auto source = box(40, 40, {10, 20}, true);
    source->fixtureDescriptor->friction = 0.4f;
    ASSERT_TRUE(world->addShape(source.get()));

    auto copy = polygonOf({});
    // The source already has a body and a world. A copy that took those pointers would share one
    // body with the source, so vertices, placement and fresh descriptors come across and those
    // links do not.
    copy->copyFrom(source.get());
    EXPECT_EQ(copy->vertices.size(), 4u);
    EXPECT_EQ(copy->position, eng::Vec2(10, 20));
    ASSERT_TRUE(copy->fixtureDescriptor);
    ASSERT_TRUE(copy->bodyDescriptor);
    EXPECT_NE(copy->fixtureDescriptor.get(), source->fixtureDescriptor.get());
    copy->fixtureDescriptor->friction = 0.9f;
    EXPECT_EQ(source->fixtureDescriptor->friction, 0.4f);
    EXPECT_EQ(copy->body, nullptr);
    EXPECT_EQ(copy->world, nullptr);
    ASSERT_TRUE(world->addShape(copy.get()));
    EXPECT_NE(copy->body, source->body);

    auto empty = polygonOf({});
    // This extra reference keeps the old descriptor alive to the end, so the comparison after it
    // has been replaced cannot meet a reused address.
    auto kept = copy->fixtureDescriptor;
    auto shell = polygonOf({});
    shell->fixtureDescriptor = kept;
    shell->copyWithoutVerticesFrom(empty.get());
    EXPECT_EQ(shell->fixtureDescriptor.get(), kept.get());  // nothing to copy: kept as it was
    shell->copyWithoutVerticesFrom(source.get());
    EXPECT_TRUE(shell->vertices.empty());
    EXPECT_NE(shell->fixtureDescriptor.get(), kept.get());
    EXPECT_EQ(shell->fixtureDescriptor->friction, 0.4f);
}

TEST_F(Fixture, ComposedCopiesTakeDescriptionsWithOrWithoutChildren) {
    eng::AutoreleasePool::Scope own;
    Box2DComposedShape* source = Box2DComposedShape::create();
    describe(source, false);
    source->fixtureDescriptor->restitution = 0.5f;
    Shapes::Polygon* child = Shapes::Polygon::create();
    child->setAsBoxOfSize(eng::Size(10, 10));
    source->addShape(child);

    Box2DComposedShape* full = Box2DComposedShape::create();
    full->copyFrom(source);
    EXPECT_EQ(full->children.size(), 1u);
    ASSERT_TRUE(full->fixtureDescriptor);
    EXPECT_EQ(full->fixtureDescriptor->restitution, 0.5f);
    EXPECT_NE(full->fixtureDescriptor.get(), source->fixtureDescriptor.get());

    Box2DComposedShape* bare = Box2DComposedShape::create();
    bare->copyWithoutShapesFrom(source);
    EXPECT_TRUE(bare->children.empty());
    ASSERT_TRUE(bare->bodyDescriptor);
    EXPECT_EQ(bare->bodyDescriptor->type, b2_staticBody);
}

TEST_F(Fixture, EveryPhysicsKindTakesItsBodyAlongWhenItGoes) {
    struct Case {
        const char* name;
        std::function<ForwardRefPtr<Shapes::Shape>()> make;
    } cases[] = {
        {"polygon",
         [] {
             return ForwardRefPtr<Shapes::Shape>(box(10, 10, {0, 0}, true).get());
         }},
        {"circle",
         [] {
             return ForwardRefPtr<Shapes::Shape>(ball(5, {0, 0}).get());
         }},
        {"rectangle",
         [] {
             eng::AutoreleasePool::Scope own;
             ForwardRefPtr<Shapes::Shape> r(Box2DRectangle::create());
             static_cast<Box2DRectangle*>(r.get())->setSize(eng::Size(10, 10));
             describe(r.get(), true);
             return r;
         }},
        {"composed",
         [] {
             eng::AutoreleasePool::Scope own;
             ForwardRefPtr<Shapes::Shape> c(Box2DComposedShape::create());
             describe(c.get(), true);
             Shapes::Polygon* piece = Shapes::Polygon::create();
             piece->setAsBoxOfSize(eng::Size(10, 10));
             static_cast<Box2DComposedShape*>(c.get())->addShape(piece);
             return c;
         }},
    };
    auto ground = box(100, 10, {0, -100}, false);
    ASSERT_TRUE(world->addShape(ground.get()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ForwardRefPtr<Shapes::Shape> shape = c.make();
        ASSERT_TRUE(world->addShape(shape.get()));
        Box2DRevoluteJoint* pin = nullptr;
        {
            eng::AutoreleasePool::Scope own;
            // Once this scope closes the test owns no reference to the joint; from then on pin is
            // compared as an address and not followed.
            pin = Box2DRevoluteJoint::create();
            pin->shapeA = ground.get();
            pin->shapeB = shape.get();
            ASSERT_TRUE(world->addJoint(pin));
        }
        int reported = 0;
        world->willRemoveJointCallback = [&](Box2DJoint* joint) { reported += joint == pin; };
        EXPECT_EQ(world->box2dWorld->GetBodyCount(), 2);
        world->removeShape(shape.get());
        // Removal took the shape off the world's list; dropping the last reference destroys the
        // body, and Box2D then destroys the joint attached to it. The world has to report and drop
        // its own joint wrapper too, once.
        shape.reset();
        EXPECT_EQ(world->box2dWorld->GetBodyCount(), 1);
        EXPECT_EQ(world->box2dWorld->GetJointCount(), 0);
        EXPECT_EQ(reported, 1);
        EXPECT_TRUE(world->joints.empty());
        // The callback captures this round's locals, so it must be cleared before they go out of
        // scope.
        world->willRemoveJointCallback = nullptr;
    }
}

}  // namespace
