/*
 * Checks a drawing context through its fields and through the triangle counts and sprite
 * placements its nodes end up with. Each test makes a fresh context on a sized parent, drives it
 * with the free drawing functions and reads the result back. The current path stays until
 * something replaces or clears it. Geometry goes to whatever getDrawable answers: the context
 * itself until the stencil is first asked for, a clipped child node afterwards, so the order of
 * calls decides where a shape lands.
 */
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/ClipNode.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using eng::Color4F;
using eng::Vec2;
using Utils::UCGContext;

// Context state and the geometry the drawing functions hand to the nodes, without reading pixels.
class ContextState : public eng::testkit::EngineFixture {
  protected:
    // The parent's size matters: the context takes its content size and height from it, and images
    // are placed by measuring down from that height.
    UCGContext* makeContext(float width = 200, float height = 100) {
        eng::Node* parent = eng::Node::create();
        parent->setContentSize({width, height});
        scene()->addChild(parent);
        return UCGContext::createWithParent(parent);
    }
};

void expectColour(const Color4F& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

TEST_F(ContextState, CreatedOnItsParent) {
    UCGContext* context = makeContext(200, 100);
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->parent(), nullptr);
    EXPECT_EQ(context->parent()->childrenCount(), 1u);
    EXPECT_EQ(context->contentSize(), eng::Size(200, 100));
    // The height is a field beside the node's content size, and setSize has to keep the two in
    // step.
    EXPECT_EQ(context->height, 100.0f);
    EXPECT_EQ(context->anchorPoint(), Vec2(0, 0));
    EXPECT_EQ(context->position(), Vec2(0, 0));
    EXPECT_EQ(context->alpha, 1.0f);
    EXPECT_EQ(context->lineWidth, 0.0f);
    EXPECT_EQ(context->scale, Vec2(1, 1));
    expectColour(context->fillColour, 0, 0, 0, 0);
    expectColour(context->strokeColour, 0, 0, 0, 0);
    EXPECT_EQ(context->getDrawable(), context);
    EXPECT_EQ(context->clipper, nullptr);

    context->setSize({50, 60});
    EXPECT_EQ(context->contentSize(), eng::Size(50, 60));
    EXPECT_EQ(context->height, 60.0f);

    // Every call makes a new context: there is no registry of a current one.
    auto first = Utils::UIGraphicsGetCurrentContext(context->parent());
    auto second = Utils::UIGraphicsGetCurrentContext(context->parent());
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->parent(), context->parent());
    EXPECT_EQ(context->parent()->childrenCount(), 3u);
}

// The product is formed when a colour is asked for, so alpha works although it is set last. The
// fill answers 0.5 x 0.5 = 0.25, while the stored fill colour keeps its own 0.5.
TEST_F(ContextState, AlphaScalesTheAnsweredColours) {
    UCGContext* context = makeContext();
    Utils::UCGContextSetFillColorWithColor(context, {1, 0, 0, 0.5f});
    Utils::UCGContextSetStrokeColorWithColor(context, {0, 1, 0, 1});
    Utils::UCGContextSetAlpha(context, 0.5f);
    expectColour(context->getFillColour(), 1, 0, 0, 0.25f);
    expectColour(context->getStrokeColour(), 0, 1, 0, 0.5f);
    expectColour(context->fillColour, 1, 0, 0, 0.5f);
}

TEST_F(ContextState, OneSavedStateSlot) {
    UCGContext* context = makeContext();
    // Restoring before any save keeps the state (an empty slot would hide all later drawing).
    Utils::UCGContextSetFillColorWithColor(context, {0, 0, 1, 1});
    Utils::UCGContextScaleCTM(context, 2, 3);
    Utils::UCGContextRestoreGState(context);
    expectColour(context->fillColour, 0, 0, 1, 1);
    EXPECT_EQ(context->scale, Vec2(2, 3));
    EXPECT_EQ(context->alpha, 1.0f);

    Utils::UCGContextSetFillColorWithColor(context, {1, 0, 0, 1});
    // Holds red, alpha 1 and rotation 0, none of which may come back after the second save.
    Utils::UCGContextSaveGState(context);
    Utils::UCGContextSetFillColorWithColor(context, {0, 1, 0, 1});
    Utils::UCGContextSetAlpha(context, 0.3f);
    Utils::UCGContextRotateCTM(context, 0.5f);
    Utils::UCGContextSaveGState(context);  // overwrites the first save
    Utils::UCGContextSetFillColorWithColor(context, {0, 0, 0, 1});
    Utils::UCGContextSetStrokeColorWithColor(context, {1, 1, 1, 1});
    Utils::UCGContextSetAlpha(context, 1);
    Utils::UCGContextRotateCTM(context, 0.25f);
    Utils::UCGContextSetLineWidth(context, 7);
    // Two passes show that a restore neither empties the slot nor steps back to the red save. The
    // stroke colour returns to clear because it was still unset when the state was saved.
    for (int restore = 0; restore < 2; ++restore) {
        Utils::UCGContextRestoreGState(context);
        expectColour(context->fillColour, 0, 1, 0, 1);
        expectColour(context->strokeColour, 0, 0, 0, 0);
        EXPECT_FLOAT_EQ(context->alpha, 0.3f);
        EXPECT_FLOAT_EQ(context->rotation, 0.5f);
        EXPECT_EQ(context->scale, Vec2(2, 3));
    }
    EXPECT_EQ(context->lineWidth, 7.0f) << "the line width is not part of the saved state";
}

// Rotations add up, 0.5 + 0.25 = 0.75, and scales multiply per axis, -1 x 3 = -3 and 2 x 0.5 = 1.
TEST_F(ContextState, TransformsActOnTheImageTransformOnly) {
    UCGContext* context = makeContext();
    Utils::UCGContextRotateCTM(context, 0.5f);
    Utils::UCGContextRotateCTM(context, 0.25f);
    Utils::UCGContextScaleCTM(context, -1, 2);
    Utils::UCGContextScaleCTM(context, 3, 0.5f);
    // Translation is not accumulated: the field is still (0, 0) afterwards.
    Utils::UCGContextTranslateCTM(context, 40, 50);
    Utils::UCGContextSetBlendMode(context, Utils::BlendModeMultiply);
    Utils::UIGraphicsPushContext(context);
    Utils::UIGraphicsPopContext();
    EXPECT_FLOAT_EQ(context->rotation, 0.75f);
    EXPECT_EQ(context->scale, Vec2(-3, 1));
    EXPECT_EQ(context->translation, Vec2(0, 0));
    // Paths ignore the transform.
    Utils::UCGContextAddRect(context, {10, 20, 30, 40});
    const std::vector<Vec2> rect = {{10, 20}, {40, 20}, {40, 60}, {10, 60}};
    EXPECT_EQ(context->path, rect);
}

TEST_F(ContextState, CurrentPathOperations) {
    UCGContext* context = makeContext();
    Utils::UCGContextMoveToPoint(context, 1, 2);
    Utils::UCGContextAddLineToPoint(context, 3, 4);
    // A curve adds its end point and drops the control point (100, 100). Closing adds no point
    // here, whereas closing a path object appends a copy of its first point.
    Utils::UCGContextAddQuadCurveToPoint(context, 100, 100, 5, 6);
    Utils::UCGContextClosePath(context);
    const std::vector<Vec2> straight = {{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(context->path, straight);

    auto object = Utils::UCGPathCreateMutable();
    Utils::UCGPathMoveToPoint(object.get(), nullptr, 7, 8);
    Utils::UCGContextAddPath(context, object.get());
    EXPECT_EQ(context->path.back(), Vec2(7, 8));

    Utils::UCGContextAddEllipseInRect(context, {0, 0, 100, 50});
    ASSERT_EQ(context->path.size(), 65u) << "the ellipse replaces the path";
    EXPECT_NEAR(context->path.front().x, 100, 1e-4f);
    EXPECT_NEAR(context->path.front().y, 25, 1e-4f);
    // Steps are 1/64 of a turn, so index 16 is a quarter turn on from (100, 25): x is the centre's
    // 50 and y is 25 + 25 = 50.
    EXPECT_NEAR(context->path[16].x, 50, 1e-3f);
    EXPECT_NEAR(context->path[16].y, 50, 1e-3f);
    EXPECT_NEAR(context->path.back().x, 100, 1e-3f);
    EXPECT_LT(context->path.back().y, 25.0f) << "the last point stops just short of a full turn";

    Utils::UCGContextCreateSquirclePath(context, {0, 0, 100, 50}, 10);
    // A start point and four corners of five points each make 21; the 65 points of the ellipse are
    // gone.
    ASSERT_EQ(context->path.size(), 21u);
    EXPECT_EQ(context->path.front(), Vec2(0, 10));
    EXPECT_EQ(context->path[5], Vec2(10, 50));
    EXPECT_EQ(context->path.back(), Vec2(0, 10));

    Utils::UCGContextBeginPath(context);
    EXPECT_TRUE(context->path.empty());
}

TEST_F(ContextState, GeometryHandedToTheDrawable) {
    UCGContext* context = makeContext();
    // Asks for the drawable on each call and answers a running total, so the numbers below depend
    // on the calls before them.
    auto triangles = [&] { return context->getDrawable()->triangleCount(); };
    Utils::UCGContextSetLineWidth(context, 2);
    Utils::UCGContextMoveToPoint(context, 0, 0);
    Utils::UCGContextStrokePath(context);
    EXPECT_EQ(triangles(), 0u) << "a stroke of one point draws nothing";
    Utils::UCGContextFillPath(context);
    EXPECT_EQ(triangles(), 0u);
    Utils::UCGContextAddLineToPoint(context, 10, 0);
    Utils::UCGContextStrokePath(context);
    EXPECT_EQ(triangles(), 2u) << "two points: one thick line";
    Utils::UCGContextAddLineToPoint(context, 10, 10);
    Utils::UCGContextAddLineToPoint(context, 0, 10);
    // A fan of four points has two triangles, 2 + 2 = 4. The stroke after it leaves the outline
    // open: three lines of two triangles each, 4 + 6 = 10.
    Utils::UCGContextFillPath(context);
    EXPECT_EQ(triangles(), 4u) << "a fan of four points";
    Utils::UCGContextStrokePath(context);
    EXPECT_EQ(triangles(), 10u) << "filling did not consume the path: three more lines";
    EXPECT_EQ(context->path.size(), 4u);

    size_t before = triangles();
    Utils::DrawThickCircle(context, {50, 50}, 10, 20, 1, 1);
    EXPECT_EQ(triangles(), before) << "an empty sweep draws nothing";
    Utils::DrawThickCircle(context, {50, 50}, 10, 20, 0, 3.14159265f / 64);
    EXPECT_EQ(triangles(), before + 2) << "a sweep below one step is one quadrilateral";
    before = triangles();
    Utils::DrawThickCircle(context, {50, 50}, 10, 20, 3, 1);
    // 3 to 1 + 2 pi: 2 pi - 2 radians in steps of pi / 32, the last one shortened.
    size_t quads = static_cast<size_t>(std::ceil((6.2831853 - 2.0) / 0.09817477));
    // 4.2832 / 0.0982 is about 43.6, rounded up to 44 quadrilaterals or 88 triangles. An end angle
    // below the start is taken one full turn further on.
    EXPECT_EQ(triangles() - before, 2 * quads);

    // Angles a step cannot move, and endless ones, end the sweep instead of looping forever.
    before = triangles();
    // Neighbouring floats are 8 apart at 1e8, so adding a step of about 0.098 gives the same angle
    // back. The sweep draws one quadrilateral and stops.
    Utils::DrawThickCircle(context, {50, 50}, 10, 20, 1e8f, 1e8f + 16);
    EXPECT_EQ(triangles(), before + 2);
    Utils::DrawThickCircle(context, {50, 50}, 10, 20, 0, INFINITY);
    Utils::DrawThickCircle(context, {50, 50}, 10, 20, NAN, 1);
    EXPECT_EQ(triangles(), before + 2);

    before = triangles();
    Utils::UCGContextStrokeEllipseInRect(context, {0, 0, 40, 20});
    EXPECT_EQ(triangles() - before, 2u * 64) << "64 thick lines";
    before = triangles();
    // Four lines, the closing side included, where stroking a current path of four points gives
    // three.
    Utils::UCGContextStrokeRect(context, {0, 0, 10, 10});
    EXPECT_EQ(triangles() - before, 2u * 4);
}

// The first request for the stencil builds the clipper under the context and the clipped node
// under the clipper. From then on the clipped node is the drawable, and later line widths have to
// reach it.
TEST_F(ContextState, ClipStructureOnFirstUse) {
    UCGContext* context = makeContext();
    Utils::UCGContextSetLineWidth(context, 5);
    // The cast reaches the node's lineWidth method, which the context's own lineWidth field hides.
    EXPECT_EQ(static_cast<eng::VectorNode*>(context)->lineWidth(), 5.0f) << "the drawable's own line width";
    eng::VectorNode* stencil = context->getStencil();
    ASSERT_NE(stencil, nullptr);
    ASSERT_NE(context->clipper, nullptr);
    ASSERT_NE(context->clipped, nullptr);
    EXPECT_EQ(context->clipper->parent(), context);
    EXPECT_EQ(context->clipper->stencil(), stencil);
    EXPECT_FALSE(context->clipper->isInverted());
    EXPECT_EQ(context->clipped->parent(), context->clipper);
    EXPECT_EQ(context->getDrawable(), context->clipped);
    EXPECT_EQ(context->getClipper(), context->clipper);
    EXPECT_EQ(context->getClipped(), context->clipped);
    EXPECT_EQ(context->getStencil(), stencil) << "made once";
    EXPECT_EQ(stencil->lineWidth(), 2.0f);

    Utils::UCGContextAddRect(context, {0, 0, 10, 10});
    // Copies the path to the stencil and keeps it; the Clip call below adds the same two triangles
    // again and then clears the path.
    Utils::UCGContextAddPathToClip(context);
    EXPECT_EQ(context->path.size(), 4u);
    EXPECT_EQ(stencil->triangleCount(), 2u);
    Utils::UCGContextClip(context);
    EXPECT_TRUE(context->path.empty());
    EXPECT_EQ(stencil->triangleCount(), 4u) << "clip paths accumulate";
    Utils::UCGContextSetLineWidth(context, 3);
    EXPECT_EQ(context->clipped->lineWidth(), 3.0f);
}

// Image rectangles count y down from the top, while node positions count up from the bottom and
// name the sprite's centre. For {10, 20, 30, 40} in a context 100 high that gives x = 10 + 15 = 25
// and y = 100 - (20 + 20) = 60. The translation plays no part.
TEST_F(ContextState, ImagesArePlacedFromTheTop) {
    UCGContext* context = makeContext(200, 100);
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setContentSize({8, 8});
    Utils::UCGContextRotateCTM(context, 0.5f);
    Utils::UCGContextScaleCTM(context, -1, 2);
    Utils::UCGContextTranslateCTM(context, 1000, 1000);
    Utils::UCGContextDrawImage(context, {10, 20, 30, 40}, sprite);
    EXPECT_EQ(sprite->parent(), context);
    EXPECT_EQ(sprite->position(), Vec2(25, 60));
    EXPECT_EQ(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
    // The context keeps radians and the sprite takes degrees: 0.5 becomes about 28.65.
    EXPECT_FLOAT_EQ(sprite->rotation(), 0.5f * 57.29578f);
    EXPECT_EQ(sprite->scaleX(), -1.0f);
    EXPECT_EQ(sprite->scaleY(), 2.0f);
    EXPECT_EQ(sprite->contentSize(), eng::Size(8, 8)) << "the sprite keeps its size";

    eng::Sprite* scaled = eng::Sprite::create();
    // Builds the clip nodes, so the next image has to go under the clipped node.
    context->getStencil();
    Utils::UCGContextDrawImageScaled(context, {0, 0, 30, 40}, scaled);
    EXPECT_EQ(scaled->parent(), context->clipped) << "into the drawable";
    // The scaled call resizes the sprite to the rectangle, unlike the plain one.
    EXPECT_EQ(scaled->contentSize(), eng::Size(30, 40));
    EXPECT_EQ(scaled->position(), Vec2(15, 80));
}

}  // namespace
