/*
 * Checks the state that shapes share through their base class, then the size, area, box and buffer
 * results of rectangles, lines and circles. Most shapes come from create() and belong to the
 * autorelease pool that each fixture holds, so the raw pointers stay usable until that pool goes
 * away. A test sets fields directly, calls a calculate method and reads the generated vertices,
 * box or area back from the same object. The counters are static and outlive a test, so they are
 * compared with a value read beforehand.
 */
#include "core/shapes/Circle.h"
#include "core/shapes/ComposedShape.h"
#include "core/shapes/Line.h"
#include "core/shapes/Polygon.h"
#include "core/shapes/Rectangle.h"
#include "engine/base/AutoreleasePool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Shapes;

// The pool lives as long as the test object, which keeps shapes from create() alive through the
// test body without any release call.
struct ShapeBase : testing::Test {
    eng::AutoreleasePool::Scope pool;
};

TEST_F(ShapeBase, FreshShapeHasNeutralState) {
    Shape* shape = Shape::create(ShapeTypePolygon);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->shapeType, ShapeTypePolygon);
    EXPECT_EQ(shape->scaleX, 1.0f);
    EXPECT_EQ(shape->scaleY, 1.0f);
    EXPECT_EQ(shape->position, eng::Vec2(0, 0));
    EXPECT_EQ(shape->rotation, 0.0f);
    EXPECT_EQ(shape->area, 0.0f);
    EXPECT_EQ(shape->parent, nullptr);
    EXPECT_TRUE(shape->openGLVertices.empty());
    EXPECT_TRUE(shape->openGLTextureVertices.empty());
    EXPECT_TRUE(shape->openGLLineVertices.empty());
    EXPECT_EQ(shape->containingBox(), eng::Rect(0, 0, 0, 0));
    // The answer is true when the given count differs from the recorded one. A fresh shape has 0
    // recorded, so 0 gives false and 8 gives true.
    EXPECT_FALSE(shape->shouldClearOpenGLVertices(0));
    EXPECT_TRUE(shape->shouldClearOpenGLVertices(8));
    EXPECT_FALSE(shape->pointIsInside({0, 0}, true));
    EXPECT_FALSE(shape->segmentIntersects({-1, -1}, {1, 1}, true));
    // The getters return the address of the shape's own array, not of a copy, so the pointer is
    // good only while the shape lives.
    EXPECT_EQ(shape->getVertexBufferAddress(), &shape->vertexBuffer[0]);
    EXPECT_EQ(shape->getSourceVertexArrayAddress(), &shape->sourceVertexArray[0]);
    EXPECT_EQ(shape->getSourceTextureVertexArrayAddress(), &shape->sourceTextureVertexArray[0]);
}

TEST_F(ShapeBase, CountersFollowInitAndDestruction) {
    int shapes = Shape::shapeCount;
    // Copies the five per-type counters before anything is created, because other shapes may
    // already be counted.
    std::vector<int> types(Shape::shapeTypeCount, Shape::shapeTypeCount + 5);
    int polygonsCreated = Polygon::polygonsCreated;
    int polygonsInited = Polygon::polygonsInited;
    {
        eng::AutoreleasePool::Scope inner;
        ASSERT_TRUE(Rectangle::create());
        ASSERT_TRUE(Line::create());
        ASSERT_TRUE(Polygon::create());
        ASSERT_TRUE(Polygon::create());
        ASSERT_TRUE(ComposedShape::create());
        ASSERT_TRUE(Shape::create(ShapeTypeCircle));
        EXPECT_EQ(Shape::shapeCount, shapes + 6);
        // Indexed by shape type. The polygon is the one kind created twice, so its slot holds 2,
        // and the slots add up to the 6 expected of shapeCount.
        const int added[5] = {1, 1, 1, 2, 1};
        for (int t = 0; t < 5; ++t) EXPECT_EQ(Shape::shapeTypeCount[t], types[t] + added[t]) << t;
        EXPECT_EQ(Polygon::polygonsCreated, polygonsCreated + 2);
        EXPECT_EQ(Polygon::polygonsInited, polygonsInited + 2);
    }
    // Leaving the block drains the inner pool and destroys the six shapes, which lowers the total
    // and the per-type counters again. The polygon creation counter keeps its two.
    EXPECT_EQ(Shape::shapeCount, shapes);
    for (int t = 0; t < 5; ++t) EXPECT_EQ(Shape::shapeTypeCount[t], types[t]) << t;
    EXPECT_EQ(Polygon::polygonsCreated, polygonsCreated + 2) << "never lowered";
}

TEST_F(ShapeBase, CopyFromTakesBasePropertiesOnly) {
    Shape* source = Shape::create(ShapeTypeRectangle);
    source->color = {0.1f, 0.2f, 0.3f, 0.4f};
    source->position = {5, 6};
    source->scaleX = 2;
    source->scaleY = -1;
    source->rotation = 0.5f;
    source->area = 0;  // an uncomputed area is copied as such
    // A non-zero handle word and a fixture descriptor on the source would show up on the target if
    // copyFrom took them along.
    source->sourceVertexArray[1] = 42;
    source->fixtureDescriptor = AssignForwardRef(new Box2DFixtureDescriptor());

    ComposedShape* holder = ComposedShape::create();
    Polygon* target = Polygon::create();
    holder->addShape(target);
    // Area and buffer get values of their own first, so the checks can tell what is replaced from
    // what is kept: the area goes from 12 to the source's 0, the two floats stay.
    target->area = 12;
    target->openGLVertices = {1, 2};
    target->copyFrom(static_cast<const Shape*>(source));

    EXPECT_EQ(target->shapeType, ShapeTypePolygon);
    EXPECT_EQ(target->parent, holder);
    EXPECT_EQ(target->openGLVertices, std::vector<float>({1, 2}));
    EXPECT_EQ(target->sourceVertexArray[1], 0u);
    EXPECT_FALSE(target->fixtureDescriptor);
    EXPECT_EQ(target->color.blue, 0.3f);
    EXPECT_EQ(target->color.alpha, 0.4f);
    EXPECT_EQ(target->position, eng::Vec2(5, 6));
    EXPECT_EQ(target->scaleX, 2.0f);
    EXPECT_EQ(target->scaleY, -1.0f);
    EXPECT_EQ(target->rotation, 0.5f);
    EXPECT_EQ(target->area, 0.0f);
}

TEST_F(ShapeBase, CreateCopyIsABaseShapeWithTheCodeOnly) {
    Polygon* polygon = Polygon::create();
    polygon->setAsBoxOfSize({2, 2});
    polygon->position = {3, 4};
    polygon->calculateArea();
    // The copy carries the polygon's type code but is a plain Shape, so code that picks a cast by
    // shapeType must not treat it as a Polygon. It has the area 2 * 2 = 4 but no points, hence the
    // empty box.
    Shape* copy = polygon->createCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->shapeType, ShapeTypePolygon);
    EXPECT_EQ(dynamic_cast<Polygon*>(copy), nullptr);
    EXPECT_EQ(copy->position, eng::Vec2(3, 4));
    EXPECT_EQ(copy->area, 4.0f);
    EXPECT_EQ(copy->containingBox(), eng::Rect(0, 0, 0, 0));
}

TEST_F(ShapeBase, InitResetsScaleBuffersHandlesAndPhysics) {
    Polygon* polygon = Polygon::create();
    polygon->setAsBoxOfSize({2, 2});
    polygon->calculateOpenGLVertices();
    polygon->calculateOpenGLLineVertices();
    polygon->scaleX = 3;
    polygon->position = {1, 1};
    // Both words of each pair are made non-zero to show how far init reaches: it clears the whole
    // source pair but just word 0 of the vertex buffer.
    polygon->sourceVertexArray[0] = polygon->sourceVertexArray[1] = 7;
    polygon->vertexBuffer[0] = polygon->vertexBuffer[1] = 9;
    polygon->bodyDescriptor = Box2DBodyDescriptor::dynamicBody();
    int shapes = Shape::shapeCount;
    // Calling init on a live shape empties its points and buffers and resets the scale, yet it
    // also raises shapeCount, so it is not a neutral way to reset a shape.
    ASSERT_TRUE(polygon->init());
    EXPECT_EQ(Shape::shapeCount, shapes + 1) << "a second init counts again";
    EXPECT_EQ(polygon->scaleX, 1.0f);
    EXPECT_TRUE(polygon->openGLVertices.empty());
    EXPECT_TRUE(polygon->openGLLineVertices.empty());
    EXPECT_EQ(polygon->previousOpenGLVertexCount, 0);
    EXPECT_EQ(polygon->sourceVertexArray[0], 0u);
    EXPECT_EQ(polygon->sourceVertexArray[1], 0u);
    EXPECT_EQ(polygon->vertexBuffer[0], 0u);
    EXPECT_EQ(polygon->vertexBuffer[1], 9u) << "only the first word of the vertex buffer";
    EXPECT_FALSE(polygon->bodyDescriptor);
    EXPECT_EQ(polygon->position, eng::Vec2(1, 1)) << "position is left alone";
    EXPECT_TRUE(polygon->vertices.empty());
}

TEST_F(ShapeBase, BufferHandlesCopyTheSecondWordsAndTheCount) {
    Polygon* source = Polygon::create();
    source->setAsPolygonOfRadius(1, 5, 0);
    source->sourceVertexArray[0] = 1;
    source->sourceVertexArray[1] = 2;
    source->sourceTextureVertexArray[0] = 3;
    source->sourceTextureVertexArray[1] = 4;
    Polygon* target = Polygon::create();
    // Only index 1 of each handle pair is taken over; index 0 stays 0 on the target. The count of
    // 5 comes along without the points, so count and vertices.size() differ afterwards.
    target->copyBufferFromShape(source);
    EXPECT_EQ(target->sourceVertexArray[0], 0u);
    EXPECT_EQ(target->sourceVertexArray[1], 2u);
    EXPECT_EQ(target->sourceTextureVertexArray[0], 0u);
    EXPECT_EQ(target->sourceTextureVertexArray[1], 4u);
    EXPECT_EQ(target->count, 5);
    EXPECT_TRUE(target->vertices.empty());

    Shape* plain = Shape::create(ShapeTypeRectangle);
    target->copyBufferFromShape(plain);  // not a polygon: the count stays
    EXPECT_EQ(target->count, 5);
    // The handle word is still copied from a plain shape: its fresh 0 replaces the 2 taken from
    // the polygon.
    EXPECT_EQ(target->sourceVertexArray[1], 0u);
}

TEST_F(ShapeBase, ClearingResetsTheRecordedCount) {
    Polygon* polygon = Polygon::create();
    polygon->setAsBoxOfSize({1, 1});
    polygon->calculateOpenGLVertices();
    polygon->calculateOpenGLLineVertices();
    EXPECT_EQ(polygon->previousOpenGLVertexCount, 8);
    // After the buffers are built, the recorded count of 8 is the one that answers false.
    // clearOpenGL sets the record back, so 0 answers false again.
    EXPECT_FALSE(polygon->shouldClearOpenGLVertices(8));
    polygon->clearOpenGL();
    EXPECT_TRUE(polygon->openGLVertices.empty());
    EXPECT_TRUE(polygon->openGLTextureVertices.empty());
    EXPECT_TRUE(polygon->openGLLineVertices.empty());
    EXPECT_FALSE(polygon->shouldClearOpenGLVertices(0));
}

struct SimpleKinds : testing::Test {
    eng::AutoreleasePool::Scope pool;
};

TEST_F(SimpleKinds, RectangleSizeAreaBoxAndBuffers) {
    Rectangle* rectangle = Rectangle::create();
    ASSERT_NE(rectangle, nullptr);
    EXPECT_EQ(rectangle->shapeType, ShapeTypeRectangle);
    // setSize also derives both half sizes, here 4 x 2 to (2, 1) and (-2, -1). Writing size
    // directly would leave them stale.
    rectangle->setSize({4, 2});
    EXPECT_EQ(rectangle->halfSize, eng::Size(2, 1));
    EXPECT_EQ(rectangle->minusHalfSize, eng::Size(-2, -1));
    rectangle->calculateArea();
    EXPECT_EQ(rectangle->area, 8.0f);
    rectangle->position = {10, 10};
    // The box ignores rotation. Around (10, 10) with half size (2, 1) it starts at (8, 9) for each
    // angle.
    for (float rotation : {0.0f, 1.0f, 3.0f}) {
        rectangle->rotation = rotation;
        EXPECT_EQ(rectangle->containingBox(), eng::Rect(8, 9, 4, 2));
    }

    rectangle->calculateOpenGLVertices();
    // Corners are relative to the position and run (-x,-y), (-x,y), (x,-y), (x,y), an order that
    // suits a triangle strip. The texture coordinates follow the same corners.
    EXPECT_EQ(rectangle->openGLVertices, std::vector<float>({-2, -1, -2, 1, 2, -1, 2, 1}));
    EXPECT_EQ(rectangle->openGLTextureVertices, std::vector<float>({0, 0, 0, 1, 1, 0, 1, 1}));
    const float* storage = rectangle->openGLVertices.data();
    rectangle->setSize({6, 2});
    rectangle->calculateOpenGLVertices();
    EXPECT_EQ(rectangle->openGLVertices.data(), storage) << "same size: rewritten in place";
    EXPECT_EQ(rectangle->openGLVertices[0], -3.0f);

    // Copy construction takes the size and base properties but not the generated buffers, so a
    // copy needs calculateOpenGLVertices of its own.
    Rectangle copy(*rectangle);
    EXPECT_EQ(copy.size, eng::Size(6, 2));
    EXPECT_EQ(copy.minusHalfSize, eng::Size(-3, -1));
    EXPECT_EQ(copy.position, eng::Vec2(10, 10));
    EXPECT_TRUE(copy.openGLVertices.empty());
}

TEST_F(SimpleKinds, LineBoxAndPositionsOnly) {
    Line* line = Line::create();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->shapeType, ShapeTypeLine);
    line->start = {3, 5};
    line->end = {1, 2};
    // The end points may come in either order: the box starts at the smaller coordinates (1, 2)
    // and spans 3 - 1 = 2 by 5 - 2 = 3.
    EXPECT_EQ(line->containingBox(), eng::Rect(1, 2, 2, 3));
    line->calculateOpenGLVertices();
    EXPECT_EQ(line->openGLVertices, std::vector<float>({3, 5, 1, 2}));
    EXPECT_TRUE(line->openGLTextureVertices.empty());
    // A line fills its vertex buffer without recording a count, so the record cannot tell whether
    // a line has vertices.
    EXPECT_EQ(line->previousOpenGLVertexCount, 0);
    line->calculateArea();
    EXPECT_EQ(line->area, 0.0f);
    Line copy(*line);
    EXPECT_EQ(copy.start, eng::Vec2(3, 5));
    EXPECT_EQ(copy.end, eng::Vec2(1, 2));
}

TEST_F(SimpleKinds, CircleAreaBoxAndBuffers) {
    eng::RefPtr<Circle> circle = AssignForwardRef(new Circle());
    circle->radius = 5;
    circle->center = {9, 9};
    // init zeroes radius and centre, so they have to be set after it, not before.
    ASSERT_TRUE(circle->init());
    EXPECT_EQ(circle->radius, 0.0f);
    EXPECT_EQ(circle->center, eng::Vec2(0, 0));

    circle->radius = 2;
    circle->center = {1, 1};
    // The box is the centre minus the radius, 1 - 2 = -1, with sides of twice the radius.
    EXPECT_EQ(circle->containingBox(), eng::Rect(-1, -1, 4, 4));
    circle->calculateArea();
    EXPECT_FLOAT_EQ(circle->area, 12.566371f);
    circle->calculateOpenGLVertices();
    // The vertices span the square around the radius and leave the centre (1, 1) out. The second
    // texture coordinate runs opposite to the rectangle's: the first corner has 1 here and 0
    // there.
    EXPECT_EQ(circle->openGLVertices, std::vector<float>({-2, -2, -2, 2, 2, -2, 2, 2}));
    EXPECT_EQ(circle->openGLTextureVertices, std::vector<float>({0, 1, 0, 0, 1, 1, 1, 0}));
    EXPECT_EQ(circle->previousOpenGLVertexCount, 0);
    Circle copy(*circle);
    EXPECT_EQ(copy.radius, 2.0f);
    EXPECT_EQ(copy.center, eng::Vec2(1, 1));
    EXPECT_EQ(copy.shapeType, ShapeTypeCircle);
}

}  // namespace
