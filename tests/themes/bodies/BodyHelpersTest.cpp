/*
 * Checks the geometry and border helpers that body painters share. The BodyHelpers tests compare
 * returned sizes, rectangles and paths with values worked out by hand. The Dots tests draw into a
 * context and read back its triangle count or line width, so they need no rendered frame.
 * Triangles pile up in the context between drawings, so a test that counts twice has to clear it
 * in between.
 */
#include "core/drawing/UCGContext.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"
#include "themes/bodies/SolidBodyTheme.h"
#include "themes/manager/ThemeManager.h"

#include <gtest/gtest.h>

namespace {

// Points keep the given order and the first is not repeated at the end; closing the outline is
// left to the painter.
VertexArray* outline(std::initializer_list<eng::Vec2> points) {
    VertexArray* vertices = VertexArray::create();
    for (const eng::Vec2& p : points) vertices->addVertex(p);
    return vertices;
}

TEST(BodyHelpers, BorderSizeIsTwelveTimesTheScale) {
    EXPECT_FLOAT_EQ(BodyTheme::borderSize(0.5f), 6.0f);
    EXPECT_FLOAT_EQ(BodyTheme::borderSize(2.0f), 24.0f);
}

TEST(BodyHelpers, BoundingRectangleOfTheMappedVertices) {
    SolidBodyTheme painter;
    eng::RefPtr<VertexArray> empty = VertexArray::create();
    // Without vertices the result is a huge rectangle, not a zero one, so a zero size means a
    // single point rather than an empty outline.
    EXPECT_EQ(painter.rectWithVertices(empty.get(), eng::Vec2(), 1.0f),
              eng::Rect(1000000.0f, 1000000.0f, 2000000.0f, 2000000.0f));
    eng::RefPtr<VertexArray> single = outline({{2, 3}});
    EXPECT_EQ(painter.rectWithVertices(single.get(), eng::Vec2(10, 10), 2.0f), eng::Rect(14, 16, 0, 0));
    eng::RefPtr<VertexArray> triangle = outline({{-1, 4}, {3, -2}, {1, 1}});
    // Vertices are scaled first, then moved: x runs from 5 - 0.5 to 5 + 1.5 and y from 5 - 1 to 5
    // + 2.
    EXPECT_EQ(painter.rectWithVertices(triangle.get(), eng::Vec2(5, 5), 0.5f), eng::Rect(4.5f, 4, 2, 3));
}

TEST(BodyHelpers, PathIsClosedOnItsFirstPoint) {
    SolidBodyTheme painter;
    eng::RefPtr<VertexArray> triangle = outline({{0, 0}, {4, 0}, {0, 2}});
    const ForwardRefPtr<eng::PointArray> path =
        painter.pathWithVertices(triangle.get(), eng::Vec2(1, 1), 2.0f);
    // Stops the test here on a shorter path, before index 3 is read.
    ASSERT_EQ(path->count(), 4u);
    EXPECT_EQ(path->pointAt(1), eng::Vec2(9, 1));
    EXPECT_EQ(path->pointAt(3), eng::Vec2(1, 1));
}

// Dots are filled circles: each adds the same number of triangles to the context.
class Dots : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::Node* canvas = eng::Node::create();
        canvas->setContentSize(eng::Size(320, 240));
        scene()->addChild(canvas);
        context_ = Utils::UCGContext::createWithParent(canvas);
        // One sample dot gives the divisor for dots(); clearing it afterwards keeps it out of the
        // test's own count.
        ThemeManager::drawCirleOfRadius(1.0f, eng::Vec2(), context_, true);
        perDot_ = context_->triangleCount();
        context_->clear();
    }
    size_t dots() const { return context_->triangleCount() / perDot_; }

    Utils::UCGContext* context_ = nullptr;
    size_t perDot_ = 1;
    SolidBodyTheme painter_;
};

TEST_F(Dots, AlongASquareEverySpacingAcrossCorners) {
    // dots() divides by this value.
    ASSERT_GT(perDot_, 0u);
    // Sides of 10 are no multiple of 4, so the remainder must carry round each corner; restarting
    // on every side would give 3 × 4 = 12 dots.
    eng::RefPtr<VertexArray> square = outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    painter_.drawCircleBordersOfEnvelop(square.get(), context_, eng::Vec2(), 1.0f, 1.0f, 4.0f);
    // Perimeter 40 over spacing 4: a dot every 4 from the first vertex, the last on top of the first.
    EXPECT_EQ(dots(), 11u);
    context_->clear();
    eng::RefPtr<VertexArray> big = outline({{0, 0}, {120, 0}, {120, 120}, {0, 120}});
    painter_.drawCircleBordersOfEnvelop(big.get(), context_, eng::Vec2(), 1.0f, 3.0f, 12.0f);
    // 480 / 12 = 40 steps, plus the closing dot.
    EXPECT_EQ(dots(), 41u);
}

TEST_F(Dots, EveryHoleStartsAfresh) {
    eng::RefPtr<VertexArray> square = outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    VertexHoles holes;
    holes.pushBack(outline({{2, 2}, {4, 2}, {4, 4}}));
    painter_.drawCircleBordersOfEnvelop(square.get(), context_, holes, eng::Vec2(), 1.0f, 1.0f, 4.0f);
    // The hole's perimeter is 2 + 2 + 2.83: its own dots at 0 and 4 along it.
    EXPECT_EQ(dots(), 11u + 2u);
}

TEST_F(Dots, AroundACircleAndDegenerateEdges) {
    painter_.drawCircleBordersOfCircleOfRadius(10.0f, context_, eng::Vec2(50, 50), 1.0f, 7.0f);
    // The circumference of 62.8 over spacing 7 is just under 9.
    EXPECT_EQ(dots(), 9u);
    context_->clear();
    // A repeated vertex makes an edge of length zero: no dot, no division by it.
    eng::RefPtr<VertexArray> repeated = outline({{0, 0}, {0, 0}, {8, 0}, {8, 8}, {0, 8}});
    painter_.drawCircleBordersOfEnvelop(repeated.get(), context_, eng::Vec2(), 1.0f, 1.0f, 4.0f);
    // Perimeter 32 over 4 is 8 steps, plus the closing dot.
    EXPECT_EQ(dots(), 9u);
}

TEST_F(Dots, BordersStrokeAtTwiceTheWidth) {
    eng::RefPtr<VertexArray> square = outline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // A stroke is centred on the edge, so a line of 10 leaves the requested 5 on the inner side.
    painter_.drawBordersOfEnvelop(square.get(), context_, VertexHoles(), eng::Vec2(), 1.0f, 5.0f, false);
    EXPECT_FLOAT_EQ(context_->lineWidth, 10.0f);
    painter_.drawBordersOfCircleOfRadius(20.0f, context_, eng::Vec2(50, 50), 1.5f, false);
    EXPECT_FLOAT_EQ(context_->lineWidth, 3.0f);
}

}  // namespace
