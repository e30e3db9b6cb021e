// The painter base's geometry helpers: bounding rectangles, closed paths, tiles and dots.
#include "PainterFixture.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGDrawing.h"
#include "themes/bodies/SolidBodyTheme.h"

#include <cmath>
#include <tuple>

using namespace painter_fixture;

namespace {

TEST(BodyThemeHelpers, BorderSizeAndColours) {
    EXPECT_FLOAT_EQ(BodyTheme::borderSize(0.5f), 6.0f);
    EXPECT_FLOAT_EQ(BodyTheme::borderSize(2.0f), 24.0f);
    BodyTheme painter;
    painter.mainColor = {0.4f, 0.8f, 1.0f, 1.0f};
    const eng::Color4F border = painter.borderColor();
    EXPECT_NEAR(border.r, 0.34f, 1e-6);
    EXPECT_NEAR(border.g, 0.68f, 1e-6);
    EXPECT_NEAR(border.b, 0.85f, 1e-6);
    EXPECT_NEAR(border.a, 1.0f, 1e-6);
    for (int index : {-1, 0, 7}) EXPECT_FLOAT_EQ(painter.particleColor(index).green, 0.8f);
}

TEST(BodyThemeHelpers, RectWithVertices) {
    BodyTheme painter;
    eng::RefPtr<VertexArray> none(VertexArray::create());
    const eng::Rect empty = painter.rectWithVertices(none.get(), {0, 0}, 1);
    EXPECT_EQ(empty, eng::Rect(1000000, 1000000, 2000000, 2000000));
    eng::RefPtr<VertexArray> one(outline({{2, 3}}));
    EXPECT_EQ(painter.rectWithVertices(one.get(), {10, 10}, 2), eng::Rect(14, 16, 0, 0));
    eng::RefPtr<VertexArray> three(outline({{1, 5}, {-2, 0}, {4, NAN}}));
    EXPECT_EQ(painter.rectWithVertices(three.get(), {0, 0}, 1), eng::Rect(-2, 0, 6, 5));
}

TEST(BodyThemeHelpers, PathIsClosedAndMapped) {
    eng::RefPtr<VertexArray> triangle(outline({{0, 0}, {1, 0}, {0, 1}}));
    BodyTheme painter;
    auto path = painter.pathWithVertices(triangle.get(), {5, 5}, 10);
    const std::vector<eng::Vec2> expected = {{5, 5}, {15, 5}, {5, 15}, {5, 5}};
    EXPECT_EQ(path->points(), expected);
}

TEST(SolidPattern, TilesRowByRowFromTheAreaCorner) {
    SolidBodyTheme painter;
    std::vector<std::tuple<int, int, eng::Rect>> tiles;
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
    const int dots[][2] = {{0, 0},     {40, 0},   {80, 0},   {100, 20}, {100, 60},
                           {100, 100}, {60, 100}, {20, 100}, {0, 80},   {0, 40}};
    for (const auto& d : dots) EXPECT_TRUE(pixelNear(20 + d[0], 20 + d[1], kWhitePx)) << d[0] << "," << d[1];
    EXPECT_TRUE(pixelNear(40, 20, kBlackPx)) << "no dot 20 along";
    EXPECT_TRUE(pixelNear(120, 100, kBlackPx)) << "no dot at (100, 80)";
    for (int k = 0; k < 9; ++k) {
        const double a = M_PI / 2 + k * 2 * M_PI / 9;
        const int x = int(std::floor(300 + 50 * std::cos(a))), y = int(std::floor(150 + 50 * std::sin(a)));
        EXPECT_TRUE(pixelNear(x, y, kWhitePx)) << "circle dot " << k;
    }
    EXPECT_TRUE(pixelNear(300 + 50, 150, kBlackPx)) << "no dot at 0 degrees";
}

}  // namespace
