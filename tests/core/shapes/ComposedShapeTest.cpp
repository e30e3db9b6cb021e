/*
 * Exercises how a composed shape owns its children and combines their geometry. Adding a shape
 * sets its parent link, hands it the parent's transform and takes a reference, while moving,
 * removing or destroying undoes the link and the reference. Shapes from create() belong to an
 * autorelease pool, so a new shape counts 1 and a child of one parent counts 2; the expected
 * counts build on that. Box, area and hit tests are then checked as sums or unions over the
 * children.
 */
#include "core/shapes/ComposedShape.h"
#include "core/shapes/Line.h"
#include "core/shapes/Polygon.h"
#include "core/shapes/Rectangle.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

namespace {

using namespace Shapes;

struct Composed : testing::Test {
    // Lives as long as the fixture, so shapes made in a test body outlast its final expectation
    // without explicit releases.
    eng::AutoreleasePool::Scope pool;
    // Unit square with its lower left corner at (dx, 0): square(2) covers x from 2 to 3.
    Polygon* square(float dx) {
        Polygon* polygon = Polygon::create();
        polygon->setAsBoxOfSizeAtOrigin({1, 1}, {dx, 0});
        return polygon;
    }
};

TEST_F(Composed, AddingTakesTheTransformAndAReference) {
    ComposedShape* body = ComposedShape::create();
    body->position = {4, 5};
    body->rotation = 0.5f;
    Polygon* piece = square(0);
    body->addShape(piece);
    ASSERT_EQ(body->children.size(), 1u);
    EXPECT_EQ(piece->parent, body);
    EXPECT_EQ(piece->position, eng::Vec2(4, 5));
    EXPECT_EQ(piece->rotation, 0.5f);
    EXPECT_EQ(piece->referenceCount(), 2u);

    ComposedShape* nested = ComposedShape::create();
    body->addShape(nested);
    EXPECT_EQ(body->children.size(), 1u) << "composed shapes do not nest";
    EXPECT_EQ(nested->parent, nullptr);
    // A refused shape is left as it was, with the pool's reference only.
    EXPECT_EQ(nested->referenceCount(), 1u);
}

TEST_F(Composed, ChildrenMoveBetweenParentsAndWithinOne) {
    ComposedShape* first = ComposedShape::create();
    ComposedShape* second = ComposedShape::create();
    second->position = {9, 9};
    Polygon* a = square(0);
    Polygon* b = square(2);
    first->addShape(a);
    first->addShape(b);
    first->addShape(a);  // already here: to the end
    ASSERT_EQ(first->children.size(), 2u);
    EXPECT_EQ(first->children[0], b);
    EXPECT_EQ(first->children[1], a);
    // Adding a present child again must not stack references: one from the pool and one from first
    // still make 2.
    EXPECT_EQ(a->referenceCount(), 2u);

    second->addShape(a);
    EXPECT_EQ(first->children.size(), 1u);
    EXPECT_EQ(second->children.size(), 1u);
    EXPECT_EQ(a->parent, second);
    EXPECT_EQ(a->position, eng::Vec2(9, 9));
    EXPECT_EQ(a->referenceCount(), 2u) << "the old parent dropped its reference";

    Polygon* stranger = square(5);
    stranger->parent = first;  // a stale link is cleared even when the shape is not a child
    // The link was set by hand and no reference was taken with it, so removal clears the link but
    // must not release.
    first->removeShape(stranger);
    EXPECT_EQ(stranger->parent, nullptr);
    EXPECT_EQ(first->children.size(), 1u);
    EXPECT_EQ(stranger->referenceCount(), 1u);

    first->removeShape(b);
    EXPECT_TRUE(first->children.empty());
    EXPECT_EQ(b->parent, nullptr);
    EXPECT_EQ(b->referenceCount(), 1u);
}

TEST_F(Composed, UnionBoxSummedAreaAndHitTests) {
    ComposedShape* body = ComposedShape::create();
    body->addShape(square(0));
    body->addShape(square(2));
    // The union spans the gap between the squares: x from 0 to 1 and from 2 to 3 give a width of
    // 3.
    EXPECT_EQ(body->containingBox(), eng::Rect(0, 0, 3, 1));
    body->calculateArea();
    EXPECT_FLOAT_EQ(body->area, 2.0f);

    struct Case {
        eng::Vec2 point;
        bool inside;
    };
    // x = 1.5 lies in the gap, inside the union box but in neither square; x = 2 is on an edge,
    // which does not count as inside.
    const Case cases[] = {
        {{2.5f, 0.5f}, true}, {{0.5f, 0.5f}, true}, {{1.5f, 0.5f}, false}, {{2, 0.5f}, false}};
    for (const auto& c : cases) EXPECT_EQ(body->pointIsInside(c.point, true), c.inside) << c.point.x;
    EXPECT_TRUE(body->segmentIntersects({1.5f, 0.5f}, {2.5f, 0.5f}, true));
    EXPECT_FALSE(body->segmentIntersects({1.2f, -1}, {1.8f, 2}, true));

    // Boxes as each kind gives them: the rectangle's around its (parent's) position.
    body->position = {10, 0};
    Rectangle* rectangle = Rectangle::create();
    rectangle->setSize({2, 2});
    body->addShape(rectangle);
    // The rectangle spans x 9 to 11 and y -1 to 1; joined with the squares' 0 to 3, that gives
    // width 11 and height 2.
    EXPECT_EQ(body->containingBox(), eng::Rect(0, -1, 11, 2));
}

TEST_F(Composed, AreaRecomputesOnlyUncachedChildren) {
    ComposedShape* body = ComposedShape::create();
    body->calculateArea();
    EXPECT_EQ(body->area, 0.0f);
    EXPECT_EQ(body->containingBox(), eng::Rect(0, 0, 0, 0));
    Polygon* cached = square(0);
    cached->area = 10;  // stale cache is trusted
    Polygon* fresh = square(3);
    Line* line = Line::create();
    body->addShape(cached);
    body->addShape(fresh);
    body->addShape(line);
    body->calculateArea();
    // 10 from the cache, 1 computed for the square whose area was still 0, and nothing from the
    // line.
    EXPECT_FLOAT_EQ(body->area, 11.0f);
    EXPECT_FLOAT_EQ(fresh->area, 1.0f);
}

TEST_F(Composed, CopiesKeepOrAddChildren) {
    ComposedShape* source = ComposedShape::create();
    source->position = {1, 2};
    source->color = {1, 0, 0, 1};
    source->addShape(square(0));
    source->addShape(square(2));
    source->calculateArea();

    ComposedShape* target = ComposedShape::create();
    Polygon* own = square(7);
    target->addShape(own);
    // A nonzero start value, like the source's computed area, makes the 0 below prove a reset and
    // not a copy.
    target->area = 5;
    target->copyWithoutShapesFrom(source);
    EXPECT_EQ(target->area, 0.0f);
    EXPECT_EQ(target->position, eng::Vec2(1, 2));
    ASSERT_EQ(target->children.size(), 1u);
    EXPECT_EQ(target->children[0], own);

    target->copyFrom(source);
    ASSERT_EQ(target->children.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        Shape* child = target->children[i];
        EXPECT_EQ(child->shapeType, ShapeTypePolygon);
        EXPECT_EQ(dynamic_cast<Polygon*>(child), nullptr) << "base copies only";
        EXPECT_EQ(child->parent, target);
        EXPECT_EQ(child->referenceCount(), 2u);
    }
    EXPECT_EQ(source->children.size(), 2u);
    // Three children become six; walking the live list while appending to it would never reach its
    // end.
    target->copyShapes(target);  // from itself: a snapshot of its own list
    EXPECT_EQ(target->children.size(), 6u);
}

TEST_F(Composed, DestructionClearsTheChildrensLinks) {
    Polygon* survivor = square(0);
    survivor->retain();
    {
        // Draining this pool destroys body, while survivor belongs to the outer pool and has an
        // extra reference.
        eng::AutoreleasePool::Scope inner;
        ComposedShape* body = ComposedShape::create();
        body->addShape(survivor);
        EXPECT_EQ(survivor->parent, body);
    }
    EXPECT_EQ(survivor->parent, nullptr);
    EXPECT_EQ(survivor->referenceCount(), 2u);
    // The survivor can join another composed shape without touching the destroyed one.
    ComposedShape* next = ComposedShape::create();
    next->addShape(survivor);
    EXPECT_EQ(survivor->parent, next);
    survivor->release();
}

}  // namespace
