// Walls: a path thickened into band pieces, with a collision outline of lines around the band.
#include "play/elements/Wall.h"

#include "core/shapes/Line.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using eng::Vec2;

// The position of (50, 60) is kept apart from the points, so a test can tell whether the wall
// takes over the placement or mixes it into its vertices.
ForwardRefPtr<Shapes::Polygon> path(const std::vector<Vec2>& points, bool closed) {
    ForwardRefPtr<Shapes::Polygon> p = Shapes::Polygon::create();
    for (Vec2 point : points) p->addVertex(point);
    p->closed = closed;
    p->position = Vec2(50, 60);
    return p;
}

// The collision lines are direct children of the wall, while the visible bands hang under
// displayShape. The type tag is checked before the cast, and the order of the children is kept
// because expectLoops() depends on it.
std::vector<const Shapes::Line*> linesOf(const Wall& wall) {
    std::vector<const Shapes::Line*> lines;
    for (const Shapes::Shape* child : wall.children) {
        if (child->shapeType == Shapes::ShapeTypeLine)
            lines.push_back(static_cast<const Shapes::Line*>(child));
    }
    return lines;
}

// The lines from `first` on make closed loops of `size` lines each.
void expectLoops(const std::vector<const Shapes::Line*>& lines, size_t size) {
    // The size must not be zero. A failed assertion here leaves only this helper, and the calling
    // test goes on.
    ASSERT_EQ(lines.size() % size, 0u);
    for (size_t start = 0; start < lines.size(); start += size) {
        for (size_t i = 0; i < size; ++i) {
            const size_t next = start + (i + 1) % size;
            EXPECT_EQ(lines[start + i]->end, lines[next]->start) << "line " << start + i;
        }
    }
}

class Walls : public eng::testkit::EngineFixture {};

TEST_F(Walls, ATwoPointWallIsOneBandOfItsThicknessAndOneLoopOfFourLines) {
    ForwardRefPtr<Wall> wall = Wall::create();
    // The path is marked closed, but two points enclose nothing, so the result is a single band
    // and no ring.
    wall->initWithPolygon(path({{0, 0}, {100, 0}}, true).get(), 10.0f, {0, 1, 0, 1});
    ASSERT_TRUE(wall->displayShape);
    ASSERT_EQ(wall->displayShape->children.size(), 1u);
    const auto* band = static_cast<const Shapes::Polygon*>(wall->displayShape->children[0]);
    // Half the thickness of 10 is added on each side and past both ends, so the path from x 0 to
    // 100 becomes a band from -5 to 105 and from y -5 to 5. The corners stay relative to the
    // path's own position.
    const std::vector<Vec2> corners = {{-5, -5}, {-5, 5}, {105, 5}, {105, -5}};
    ASSERT_EQ(band->vertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(band->vertices[i].x, corners[i].x, 1e-4f) << i;
        EXPECT_NEAR(band->vertices[i].y, corners[i].y, 1e-4f) << i;
    }
    EXPECT_EQ(wall->position, Vec2(50, 60));
    EXPECT_EQ(wall->bodyDescriptor->type, b2_staticBody);
    const std::vector<const Shapes::Line*> lines = linesOf(*wall);
    ASSERT_EQ(lines.size(), 4u);
    expectLoops(lines, 4);
    EXPECT_NEAR(lines[0]->start.x, -5.0f, 1e-4f) << "the loop starts at the band's corner 1";
    EXPECT_NEAR(lines[0]->start.y, 5.0f, 1e-4f);
}

TEST_F(Walls, AnOpenPathOfThreePointsIsTwoJoinedPiecesInOneLoopOfSixLines) {
    ForwardRefPtr<Wall> wall = Wall::create();
    wall->initWithPolygon(path({{0, 0}, {100, 0}, {100, 100}}, false).get(), 10.0f, {0, 1, 0, 1});
    ASSERT_EQ(wall->displayShape->children.size(), 2u);
    const auto* first = static_cast<const Shapes::Polygon*>(wall->displayShape->children[0]);
    const auto* second = static_cast<const Shapes::Polygon*>(wall->displayShape->children[1]);
    // Corners 2 and 3 close the end of a piece, and corners 0 and 1 open the next one. Sharing
    // them leaves no gap or overlap at the bend.
    EXPECT_EQ(second->vertices[0], first->vertices[3]) << "the second piece starts where the first ends";
    EXPECT_EQ(second->vertices[1], first->vertices[2]);
    const std::vector<const Shapes::Line*> lines = linesOf(*wall);
    // Two four-sided pieces have eight sides. The shared edge counts once in each and gets no
    // line, which leaves 8 - 2 = 6 around the outside.
    EXPECT_EQ(lines.size(), 6u);
    expectLoops(lines, 6);
}

TEST_F(Walls, AClosedPathOfThreePointsIsARingOfThreePiecesInTwoLoopsOfThreeLines) {
    ForwardRefPtr<Wall> wall = Wall::create();
    wall->initWithPolygon(path({{0, 0}, {100, 0}, {0, 100}}, true).get(), 10.0f, {0, 1, 0, 1});
    ASSERT_EQ(wall->displayShape->children.size(), 3u);
    const auto& pieces = wall->displayShape->children;
    // The index wraps, so the third piece must also join the first. That is the segment which
    // closing the path adds.
    for (size_t i = 0; i < 3; ++i) {
        const auto* piece = static_cast<const Shapes::Polygon*>(pieces[i]);
        const auto* next = static_cast<const Shapes::Polygon*>(pieces[(i + 1) % 3]);
        EXPECT_EQ(next->vertices[0], piece->vertices[3]) << i;
        EXPECT_EQ(next->vertices[1], piece->vertices[2]) << i;
    }
    const std::vector<const Shapes::Line*> lines = linesOf(*wall);
    EXPECT_EQ(lines.size(), 6u);
    // Three pieces have twelve sides, and the three shared edges take away six. The rest form two
    // separate loops, one around the outside of the ring and one around its hole.
    expectLoops(lines, 3);
}

TEST_F(Walls, AWallIsPaintedInItsColourWhereItsBandLies) {
    eng::Node* layer = eng::Node::create();
    scene()->addChild(layer);
    ForwardRefPtr<Wall> wall = Wall::create();
    wall->initWithPolygon(path({{0, 0}, {100, 0}}, true).get(), 10.0f, {0, 1, 0, 1});
    // The layer is in the scene and given to the wall before draw(), so that what the wall paints
    // is part of the frame that step() renders.
    wall->openGLView = layer;
    wall->draw();
    wall->draw();  // painted afresh: still one node per piece
    ASSERT_TRUE(wall->context);
    EXPECT_EQ(wall->context->children().size(), 1u);
    step();
    dumpFrame("wall_band");
    // With the wall at (50, 60) the band covers x 45 to 155 and y 55 to 65. The second point lies
    // past the path's end at x 150 but inside the band, and the third lies 5 beyond its edge.
    EXPECT_TRUE(pixelNear(100, 60, {0, 255, 0, 255})) << "on the band";
    EXPECT_TRUE(pixelNear(152, 62, {0, 255, 0, 255})) << "the band reaches half its thickness past the end";
    EXPECT_TRUE(pixelNear(100, 70, {0, 0, 0, 255})) << "beside it";
}

}  // namespace
