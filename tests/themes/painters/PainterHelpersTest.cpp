// The painter base's geometry helpers: bounding rectangles, closed paths, tiles and dots.
#include "PainterFixture.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGDrawing.h"
#include "themes/bodies/SolidBodyTheme.h"

#include <cmath>
#include <tuple>

using namespace painter_fixture;

namespace {

// Checks the geometry that the painters share, mostly through numbers and not pictures. Vertices
// are mapped as origin + vertex × scale, and the rectangle, path and dot helpers are all called
// with such a mapping. The first dot test renders a frame and looks at pixels; the later ones
// count dots through the fixture, which divides the context's triangles by those of a single dot.
// That count adds up over calls, so a test that draws twice clears the context in between.
TEST(BodyThemeHelpers, BorderSizeIsTwelveTimesTheScaleAndColours) {
    EXPECT_FLOAT_EQ(BodyTheme::borderSize(0.5f), 6.0f);
    EXPECT_FLOAT_EQ(BodyTheme::borderSize(2.0f), 24.0f);
    BodyTheme painter;
    painter.mainColor = {0.4f, 0.8f, 1.0f, 1.0f};
    const eng::Color4F border = painter.borderColor();
    // Each colour channel is scaled by 0.85, as 0.4 × 0.85 = 0.34, while alpha stays at 1.
    EXPECT_NEAR(border.r, 0.34f, 1e-6);
    EXPECT_NEAR(border.g, 0.68f, 1e-6);
    EXPECT_NEAR(border.b, 0.85f, 1e-6);
    EXPECT_NEAR(border.a, 1.0f, 1e-6);
    // The base painter gives its main colour whatever the index, negative ones included.
    for (int index : {-1, 0, 7}) EXPECT_FLOAT_EQ(painter.particleColor(index).green, 0.8f);
}

TEST(BodyThemeHelpers, RectWithVertices) {
    BodyTheme painter;
    eng::RefPtr<VertexArray> none(VertexArray::create());
    const eng::Rect empty = painter.rectWithVertices(none.get(), {0, 0}, 1);
    // Without vertices the result is this huge rectangle and not an empty one, so a caller has to
    // rule out an empty outline itself.
    EXPECT_EQ(empty, eng::Rect(1000000, 1000000, 2000000, 2000000));
    eng::RefPtr<VertexArray> one(outline({{2, 3}}));
    // A single vertex gives a rectangle of no size at its mapped place: 10 + 2 × 2 = 14 and 10 + 3
    // × 2 = 16.
    EXPECT_EQ(painter.rectWithVertices(one.get(), {10, 10}, 2), eng::Rect(14, 16, 0, 0));
    eng::RefPtr<VertexArray> three(outline({{1, 5}, {-2, 0}, {4, NAN}}));
    // A NaN coordinate is left out on its own axis only: x = 4 still widens the rectangle to 6,
    // while the height comes from 0 and 5.
    EXPECT_EQ(painter.rectWithVertices(three.get(), {0, 0}, 1), eng::Rect(-2, 0, 6, 5));
    eng::RefPtr<VertexArray> triangle(outline({{-1, 4}, {3, -2}, {1, 1}}));
    EXPECT_EQ(painter.rectWithVertices(triangle.get(), eng::Vec2(5, 5), 0.5f), eng::Rect(4.5f, 4, 2, 3));
}

TEST(BodyThemeHelpers, PathIsClosedAndMapped) {
    eng::RefPtr<VertexArray> triangle(outline({{0, 0}, {1, 0}, {0, 1}}));
    BodyTheme painter;
    auto path = painter.pathWithVertices(triangle.get(), {5, 5}, 10);
    // Three vertices give four points, because the first is repeated to close the path.
    const std::vector<eng::Vec2> expected = {{5, 5}, {15, 5}, {5, 15}, {5, 5}};
    EXPECT_EQ(path->points(), expected);
    eng::RefPtr<VertexArray> wide(outline({{0, 0}, {4, 0}, {0, 2}}));
    SolidBodyTheme solid;
    auto mapped = solid.pathWithVertices(wide.get(), eng::Vec2(1, 1), 2.0f);
    ASSERT_EQ(mapped->count(), 4u);
    EXPECT_EQ(mapped->pointAt(1), eng::Vec2(9, 1));
    EXPECT_EQ(mapped->pointAt(3), eng::Vec2(1, 1));
}

TEST(SolidPattern, TilesRowByRowFromTheAreaCorner) {
    SolidBodyTheme painter;
    std::vector<std::tuple<int, int, eng::Rect>> tiles;
    // The callback gets tiles row by row, so with 3 columns the index is row × 3 + column. The
    // last column runs from 21 to 31 although the area ends at 26: tiles keep their full size, and
    // cutting them is left to the caller.
    painter.drawPatternOfSize({10, 4}, {1, 2, 25, 8}, [&](int column, int row, eng::Rect tile) {
        tiles.emplace_back(column, row, tile);
    });
    ASSERT_EQ(tiles.size(), 6u);  // 3 columns (ceil 2.5) × 2 rows
    EXPECT_EQ(tiles[1], std::make_tuple(1, 0, eng::Rect(11, 2, 10, 4)));
    EXPECT_EQ(tiles[3], std::make_tuple(0, 1, eng::Rect(1, 6, 10, 4)));
    EXPECT_EQ(tiles[5], std::make_tuple(2, 1, eng::Rect(21, 6, 10, 4)));
}

class DotDrawing : public PainterDrawing {
  protected:
    // The dot helpers take no colour, so the context's fill colour has to be set before they are
    // called.
    void white() { Utils::UCGContextSetFillColorWithColor(context(), {1, 1, 1, 1}); }
};

TEST_F(DotDrawing, DotsAlongOutlineAndAroundCircle) {
    white();
    // The square (0, 0)-(10, 0)-(10, 10)-(0, 10) at scale 10 with spacing 40: dots every 40 around
    // the perimeter of 400, starting on the first vertex.
    eng::RefPtr<VertexArray> unit(square(0, 0, 10));
    BodyTheme painter;
    painter.drawCircleBordersOfEnvelop(unit.get(), context(), {20, 20}, 10, 3, 40);
    // Radius 50 with spacing 35: ceil(314.16 / 35) = 9 dots, 40 degrees apart, the first above.
    painter.drawCircleBordersOfCircleOfRadius(50, context(), {300, 150}, 3, 35);
    step();
    dumpFrame("painter_dots");
    // Listed in walking order. The spacing carries over corners: the dot at 80 leaves 20 of the
    // first side, so the next one sits 20 up the second side.
    const int dots[][2] = {{0, 0},     {40, 0},   {80, 0},   {100, 20}, {100, 60},
                           {100, 100}, {60, 100}, {20, 100}, {0, 80},   {0, 40}};
    for (const auto& d : dots) EXPECT_TRUE(pixelNear(20 + d[0], 20 + d[1], kWhitePx)) << d[0] << "," << d[1];
    EXPECT_TRUE(pixelNear(40, 20, kBlackPx)) << "no dot 20 along";
    EXPECT_TRUE(pixelNear(120, 100, kBlackPx)) << "no dot at (100, 80)";
    for (int k = 0; k < 9; ++k) {
        const double a = M_PI / 2 + k * 2 * M_PI / 9;
        // floor gives the pixel that holds the dot's centre.
        const int x = int(std::floor(300 + 50 * std::cos(a))), y = int(std::floor(150 + 50 * std::sin(a)));
        EXPECT_TRUE(pixelNear(x, y, kWhitePx)) << "circle dot " << k;
    }
    // The nearest dot is at 10 degrees, about 8.7 away, which is more than its radius of 3.
    EXPECT_TRUE(pixelNear(300 + 50, 150, kBlackPx)) << "no dot at 0 degrees";
}

// Dots are filled circles: each adds the same number of triangles to the context.
TEST_F(PainterDrawing, DotsAlongASquareEverySpacingAcrossCorners) {
    SolidBodyTheme painter;
    // This first call also measures perDot_, so it has to come before the check on it.
    EXPECT_EQ(dots(), 0u);
    ASSERT_GT(perDot_, 0u);
    eng::RefPtr<VertexArray> small(square(0, 0, 10));
    painter.drawCircleBordersOfEnvelop(small.get(), context(), eng::Vec2(), 1.0f, 1.0f, 4.0f);
    // Perimeter 40 over spacing 4: a dot every 4 from the first vertex, the last on top of the first.
    EXPECT_EQ(dots(), 11u);
    context()->clear();
    eng::RefPtr<VertexArray> big(square(0, 0, 120));
    painter.drawCircleBordersOfEnvelop(big.get(), context(), eng::Vec2(), 1.0f, 3.0f, 12.0f);
    EXPECT_EQ(dots(), 41u);
}

TEST_F(PainterDrawing, DotsStartAfreshOnEveryHole) {
    SolidBodyTheme painter;
    eng::RefPtr<VertexArray> small(square(0, 0, 10));
    VertexHoles holes;
    holes.pushBack(outline({{2, 2}, {4, 2}, {4, 4}}));
    // Dots on the hole restart at its first vertex; the next would be at 8, past its length of
    // 6.83.
    painter.drawCircleBordersOfEnvelop(small.get(), context(), holes, eng::Vec2(), 1.0f, 1.0f, 4.0f);
    // The hole's perimeter is 2 + 2 + 2.83: its own dots at 0 and 4 along it.
    EXPECT_EQ(dots(), 11u + 2u);
}

TEST_F(PainterDrawing, DotsAroundACircleAndOverDegenerateEdges) {
    SolidBodyTheme painter;
    painter.drawCircleBordersOfCircleOfRadius(10.0f, context(), eng::Vec2(50, 50), 1.0f, 7.0f);
    // The circumference of 62.83 over 7 is 8.98, rounded up to 9.
    EXPECT_EQ(dots(), 9u);
    context()->clear();
    // A repeated vertex makes an edge of length zero: no dot, no division by it.
    eng::RefPtr<VertexArray> repeated(outline({{0, 0}, {0, 0}, {8, 0}, {8, 8}, {0, 8}}));
    painter.drawCircleBordersOfEnvelop(repeated.get(), context(), eng::Vec2(), 1.0f, 1.0f, 4.0f);
    // Four sides of 8 make 32, so 32 / 4 = 8 steps and the closing dot on the first vertex.
    EXPECT_EQ(dots(), 9u);
}

TEST_F(PainterDrawing, BordersStrokeAtTwiceTheWidth) {
    SolidBodyTheme painter;
    eng::RefPtr<VertexArray> small(square(0, 0, 10));
    // A stroke lies half on each side of its path, so a line of 10 puts the requested 5 on the
    // inside.
    painter.drawBordersOfEnvelop(small.get(), context(), VertexHoles(), eng::Vec2(), 1.0f, 5.0f, false);
    EXPECT_FLOAT_EQ(context()->lineWidth, 10.0f);
    painter.drawBordersOfCircleOfRadius(20.0f, context(), eng::Vec2(50, 50), 1.5f, false);
    EXPECT_FLOAT_EQ(context()->lineWidth, 3.0f);
}

}  // namespace
