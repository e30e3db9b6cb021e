// The solid painter on a square body with a hole and on a ball: border styles, the outer band and
// every pattern kind, probed at points the geometry fixes. Every case saves its frame as a PNG.
#include "PainterFixture.h"

#include "core/geometry/GeometryHelpers.h"
#include "engine/testkit/ResourceRoot.h"
#include "themes/bodies/SolidBodyTheme.h"

#include <cmath>
#include <string>

using namespace painter_fixture;

namespace {

class SolidPainter : public PainterDrawing {
  protected:
    void SetUp() override {
        PainterDrawing::SetUp();
        painter_.mainColor = kRed;
        painter_.secondColor = kGreen;
        painter_.thirdColor = kBlue;
        painter_.fourthColor = kCyan;
        painter_.fifthColor = kYellow;
    }
    SolidBodyTheme painter_;
};

struct BorderCase {
    int style;
    bool omitsInnerLine;
    std::vector<Probe> probes;
};

// The left edge of the body is x = 20, its bottom edge y = 20; the hole's left edge x = 140.
const BorderCase kBorderCases[] = {
    {0,
     false,
     {{20, 100, kRedPx, "edge: fill only"},
      {12, 100, kBlackPx, "outside: nothing"},
      {35, 100, kRedPx, "no outer band for kind 0"}}},
    {1,
     false,
     {{20, 100, kBluePx, "thin line on the edge"},
      {27, 100, kGreenPx, "band inside"},
      {12, 100, kGreenPx, "band outside"},
      {35, 100, kRedPx, "fill past the band, no outer band"},
      {140, 165, kBluePx, "hole edge line"},
      {147, 165, kGreenPx, "band inside the hole"},
      {133, 165, kGreenPx, "band around the hole"},
      {165, 165, kRedPx, "the hole keeps the fill"}}},
    {1, true, {{20, 100, kGreenPx, "no thin line"}, {140, 165, kGreenPx, "no thin line at the hole"}}},
    {2,
     false,
     {{20, 100, kBluePx, "thin line"}, {22, 100, kGreenPx, "band of 3.6"}, {25, 100, kRedPx, "past it"}}},
    {2, true, {{20, 100, kGreenPx, "no thin line"}, {25, 100, kRedPx, "past the band"}}},
    // Dots of radius 14.4 every 20.16 along the bottom edge from (20, 20): one at x = 100.64.
    {3,
     false,
     {{100, 20, kBluePx, "thin line over a dot"},
      {100, 28, kGreenPx, "dot"},
      {90, 32, kRedPx, "between two dots"}}},
    {3, true, {{100, 20, kGreenPx, "dot without line"}}},
};

TEST_F(SolidPainter, BorderStylesAndInnerLine) {
    for (const auto& c : kBorderCases) {
        const std::string label =
            "style " + std::to_string(c.style) + (c.omitsInnerLine ? " without line" : "");
        painter_.borderStyle = c.style;
        painter_.omitsInnerLine = c.omitsInnerLine;
        painter_.patternKind = 0;
        drawBody(painter_);
        step();
        dumpFrame("solid_border_" + std::to_string(c.style) + (c.omitsInnerLine ? "_noline" : ""));
        expectProbes(c.probes, label);
        context()->removeFromParent();
        context_ = nullptr;
    }
}

struct OuterCase {
    int kind;
    bool hasOuterBorder;
    Color4B at14;  // 14.5 inside the edge: past the style band, inside the outer band
    const char* what;
};

TEST_F(SolidPainter, OuterBandInBorderOrGroundColour) {
    const OuterCase cases[] = {{10, true, kBorderRedPx, "border colour"},
                               {3, true, kGroundRedPx, "ground colour for bricks"},
                               {10, false, kRedPx, "switched off"}};
    for (const auto& c : cases) {
        painter_.borderStyle = 1;
        painter_.patternKind = c.kind;
        painter_.hasOuterBorder = c.hasOuterBorder;
        drawBody(painter_);
        step();
        dumpFrame("solid_outer_" + std::to_string(c.kind) + (c.hasOuterBorder ? "_on" : "_off"));
        EXPECT_TRUE(pixelNear(34, 100, c.at14)) << c.what;
        EXPECT_TRUE(pixelNear(20, 100, kBluePx)) << c.what << ": the thin line stays on top";
        context()->removeFromParent();
        context_ = nullptr;
    }
}

struct PatternCase {
    int kind;
    std::vector<Probe> probes;
};

const Color4B kHalfCyanOverRed{128, 127, 127, 255};

const PatternCase kPatternCases[] = {
    {0, {{60, 60, kRedPx, "fill"}, {150, 120, kRedPx, "fill"}}},
    // Ring mark on tile row 3, column 0 (tile (20, 68, 32, 16)).
    {1,
     {{36, 76, kGroundRedPx, "ring centre"},
      {29, 76, kRedPx, "ring bar"},
      {36, 90, kRedPx, "ring"},
      {36, 93, kGroundRedPx, "ground over the brick above"}}},
    {2, {{100, 44, kGroundRedPx, "mortar row"}, {100, 56, kRedPx, "brick"}, {92, 56, kGroundRedPx, "joint"}}},
    {3,
     {{130, 116, kGroundRedPx, "mortar row"},
      {140, 124, kRedPx, "brick"},
      {116, 124, kGroundRedPx, "joint"}}},
    {4, {{100, 52, kGroundRedPx, "mortar row"}, {100, 60, kRedPx, "brick"}, {84, 60, kGroundRedPx, "joint"}}},
    {5,
     {{100, 68, kGroundRedPx, "mortar row"}, {100, 80, kRedPx, "brick"}, {116, 80, kGroundRedPx, "joint"}}},
    {6,
     {{120, 120, kCyanPx, "stripe through the centre"},
      {150, 120, kRedPx, "gap"},
      {90, 120, kRedPx, "gap"},
      {60, 120, kCyanPx, "next stripe"},
      {135, 135, kCyanPx, "stripes turned by -45 degrees"}}},
    {7,
     {{60, 56, kCyanPx, "stroke of an even row"},
      {68, 64, kYellowPx, "stroke of an odd row"},
      {60, 61, kRedPx, "between strokes"}}},
    {8, {{130, 127, kCyanPx, "big dot of tile (3, 3)"}, {126, 134, kRedPx, "between dots"}}},
    {9,
     {{115, 107, kCyanPx, "dash"},
      {133, 129, kHalfCyanOverRed, "half-alpha dash"},
      {165, 125, kCyanPx, "dash"},
      {153, 113, kCyanPx, "dash"},
      {130, 120, kRedPx, "no dash"}}},
    {10,
     {{130, 116, kCyanPx, "dash"},
      {165, 160, kHalfCyanOverRed, "half-alpha dash"},
      {130, 48, kCyanPx, "dash"},
      {130, 60, kRedPx, "no dash"}}},
    {11, {{100, 60, kCyanPx, "arrow picture"}, {116, 60, kRedPx, "between pictures"}}},
    {12, {{100, 60, kCyanPx, "skull picture"}, {100, 70, kRedPx, "between pictures"}}},
    {13,
     {{115, 107, kCyanPx, "dash"},
      {110, 92, kYellowPx, "first skull"},
      {187, 104, kYellowPx, "second skull: 0.15 at 3/4 pi"},
      {80, 194, kYellowPx, "third skull: 0.35 at 3/2 pi"},
      {221, 257, kYellowPx, "fourth skull: 0.25 at 9/4 pi"},
      {130, 120, kRedPx, "no mark"}}},
    {14,
     {{100, 68, kGroundRedPx, "mortar row"},
      {100, 80, kRedPx, "brick"},
      {92, 128, kGroundRedPx, "hieroglyphs on row 6, column 2"},
      {140, 128, kRedPx, "plain brick"},
      {212, 200, kGroundRedPx, "hieroglyphs on row 9, column 5"},
      {164, 200, kRedPx, "plain brick"}}},
};

// Style 0 and no outer band, so that only the pattern shows.
TEST_F(SolidPainter, PatternKinds) {
    writePicture("skull.png", 16, 16, kWhitePx);
    writePicture("balloon_arrow.png", 16, 16, kWhitePx);
    writePicture("hieroglyphs.png", 16, 16, kWhitePx);
    painter_.borderStyle = 0;
    painter_.hasOuterBorder = false;
    for (const auto& c : kPatternCases) {
        painter_.patternKind = c.kind;
        drawBody(painter_);
        step();
        dumpFrame("solid_pattern_" + std::to_string(c.kind));
        expectProbes(c.probes, "kind " + std::to_string(c.kind));
        context()->removeFromParent();
        context_ = nullptr;
    }
}

// The level themes' main painter, as the catalogue sets it, on the body and on a ball.
TEST_F(SolidPainter, MainPainterLooksOnBodyAndBall) {
    painter_.borderStyle = 1;
    painter_.patternKind = 10;
    drawBody(painter_);
    drawBall(painter_);
    step();
    dumpFrame("solid_main_painter");
    expectProbes({{300, 130, kRedPx, "ball fill"},
                  {262, 92, kBlackPx, "square corner outside the ball: clipped"},
                  {320, 215, kGreenPx, "band outside the ball: not clipped"},
                  {320, 209, kBluePx, "thin line on the ball's edge"},
                  {320, 224, kBorderRedPx, "outer band outside the ball"},
                  {130, 116, kCyanPx, "body dash"}});
}

TEST_F(SolidPainter, BallPatternStaysInsideItsCircle) {
    painter_.borderStyle = 0;
    painter_.patternKind = 6;
    painter_.hasOuterBorder = false;
    drawBall(painter_);
    step();
    dumpFrame("solid_ball_stripes");
    // Stripes of the square of side 180 about (320, 150): the fourth (i = 4) crosses x = 340 on the
    // centre line, the centre lies in the gap before it.
    expectProbes({{340, 150, kCyanPx, "stripe"},
                  {320, 150, kRedPx, "gap"},
                  {268, 98, kBlackPx, "corner"},
                  {372, 202, kBlackPx, "corner"}});
}

TEST_F(SolidPainter, BoundsFarAwayLeaveOnlyFillStripesPicturesAndBorders) {
    writePicture("skull.png", 16, 16, kWhitePx);
    painter_.borderStyle = 1;
    painter_.hasOuterBorder = false;
    const eng::Rect far{5000, 5000, 10, 10};
    for (int kind : {3, 10, 12}) {
        painter_.patternKind = kind;
        painter_.drawEnvelop(body_.get(), context(), holes_, kOrigin, 1.0f, far);
        step();
        const Color4B ground = kind == 3 ? kGroundRedPx : kRedPx;
        if (kind == 12) {
            EXPECT_TRUE(pixelNear(100, 60, kCyanPx)) << "pictures ignore the bounds";
        } else {
            EXPECT_TRUE(pixelNear(140, 124, ground)) << "kind " << kind << ": no bricks or dashes";
            EXPECT_TRUE(pixelNear(130, 116, ground)) << "kind " << kind << ": no bricks or dashes";
        }
        EXPECT_TRUE(pixelNear(20, 100, kBluePx)) << "kind " << kind << ": borders stay";
        context()->removeFromParent();
        context_ = nullptr;
    }
}

TEST_F(SolidPainter, MissingPictureLeavesItsMarksOutWithOneLogLine) {
    // The test's pictures, and no game picture of the same name.
    eng::testkit::ScopedResourceRoot ownRoot(tempDir());
    painter_.borderStyle = 0;
    painter_.hasOuterBorder = false;
    painter_.patternKind = 11;
    drawBody(painter_);
    drawBody(painter_);
    step();
    EXPECT_TRUE(pixelNear(100, 60, kRedPx)) << "no arrows without their picture";
    EXPECT_EQ(logs().count("balloon_arrow.png"), 1u);
}

// The same painter on the smaller square (100 × 100 at (110, 70)) with colours of five hues.

TEST_F(PainterDrawing, SolidPlainFillWithBandLineAndHoleBorders) {
    SolidBodyTheme painter;
    solid(painter, 1, 0);
    drawSquare(painter, true);
    step();
    dumpFrame("painter_solid_kind0_hole");
    // Kind 0: no outer band; the second-colour band is 12 wide inside, the third-colour line 3.
    EXPECT_TRUE(at(111.5f, 130, bytes(painter.thirdColor)));
    EXPECT_TRUE(at(118, 130, bytes(painter.secondColor)));
    EXPECT_TRUE(at(128, 130, bytes(painter.mainColor)));
    EXPECT_TRUE(at(160, 72, bytes(painter.thirdColor)));
    EXPECT_TRUE(at(160, 80, bytes(painter.secondColor)));
    // The hole (145–175) gets the same strokes on both sides of its edge; its middle keeps the fill.
    EXPECT_TRUE(at(146, 120, bytes(painter.thirdColor)));
    EXPECT_TRUE(at(152, 120, bytes(painter.secondColor)));
    EXPECT_TRUE(at(139, 120, bytes(painter.secondColor)));
    EXPECT_TRUE(at(160, 120, bytes(painter.mainColor)));
}

TEST_F(PainterDrawing, SolidGroundPainterDashesAndOuterBand) {
    SolidBodyTheme painter;
    solid(painter, 1, 10);
    drawSquare(painter, false);
    step();
    dumpFrame("painter_solid_kind10");
    // Outer band of line width 33.6 in the border colour (16.8 inside), then the 12 band and 3 line.
    EXPECT_TRUE(at(125, 150, bytes(painter.borderColor())));
    EXPECT_TRUE(at(118, 150, bytes(painter.secondColor)));
    EXPECT_TRUE(at(111, 150, bytes(painter.thirdColor)));
    // Tile (0, 0) of 80 × 80: a full dash (130, 82, 24, 8) and a half-transparent one (162, 126, 32, 8).
    EXPECT_TRUE(at(142, 88.5f, bytes(painter.fourthColor)));
    EXPECT_TRUE(at(178, 130, over(painter.fourthColor, 0.5f, bytes(painter.mainColor)), 4));
    EXPECT_TRUE(at(150, 140, bytes(painter.mainColor)));
}

TEST_F(PainterDrawing, SolidStripesRunDiagonally) {
    SolidBodyTheme painter;
    solid(painter, 1, 6);
    painter.hasOuterBorder = false;
    drawSquare(painter, false);
    step();
    dumpFrame("painter_solid_kind6");
    // Stripes of 24 across a 150 square centred on the body, turned by −45°: undo the turn and the
    // stripe number is the distance from the square's left side over 24; even numbers are filled.
    const eng::Vec2 centre(160, 120);
    int checked = 0;
    for (float y = 84; y <= 156; y += 6) {
        for (float x = 124; x <= 196; x += 6) {
            const eng::Vec2 back =
                Utils::rotatePointAroundPointRadians({x + 0.5f, y + 0.5f}, centre, 3.14159265f / 4);
            const float position = (back.x - 85.0f) / 24.0f;
            if (std::fabs(position - std::round(position)) < 0.15f) continue;
            const bool filled = static_cast<int>(std::floor(position)) % 2 == 0;
            EXPECT_TRUE(at(x, y, bytes(filled ? painter.fourthColor : painter.mainColor))) << x << ", " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
}

TEST_F(PainterDrawing, NarrowBandOfStyleTwo) {
    SolidBodyTheme painter;
    solid(painter, 2, 0);
    drawSquare(painter, false);
    step();
    // w = 3.6: band 3.6 inside, line 0.9.
    EXPECT_TRUE(at(112.5f, 130, bytes(painter.secondColor)));
    EXPECT_TRUE(at(116, 130, bytes(painter.mainColor)));
}

TEST_F(PainterDrawing, SolidBallIsFilledInsideItsCircleOnly) {
    SolidBodyTheme painter;
    solid(painter, 1, 0);
    painter.drawBallInContext(context(), eng::Vec2(160, 120), 50.0f, 1.0f);
    step();
    dumpFrame("painter_solid_ball");
    EXPECT_TRUE(at(160, 120, bytes(painter.mainColor)));
    EXPECT_TRUE(at(160 + 45, 120, bytes(painter.secondColor)));
    // The band is not clipped: its outer half shows outside the ball.
    EXPECT_TRUE(at(160 + 55, 120, bytes(painter.secondColor)));
    // The ball's square beyond the circle stays empty.
    EXPECT_TRUE(at(205, 165, background));
}

TEST_F(PainterDrawing, BrickRowsShiftAndLeaveGapsInTheGroundColour) {
    SolidBodyTheme painter;
    solid(painter, 0, 3);
    painter.hasOuterBorder = false;
    drawSquare(painter, false);
    step();
    dumpFrame("painter_solid_kind3");
    // Tiles of 96 × 16 from (14, −26); row 8 spans y 102–118, row 9 (shifted left by 48) 118–134.
    const eng::Color4B ground = bytes(painter.patternGroundColor());
    EXPECT_TRUE(at(160, 110, bytes(painter.mainColor)));
    EXPECT_TRUE(at(160, 118, ground));
    EXPECT_TRUE(at(150, 126, bytes(painter.mainColor)));
    EXPECT_TRUE(at(158, 126, ground));
    EXPECT_TRUE(at(166, 126, bytes(painter.mainColor)));
}

TEST_F(PainterDrawing, DottedBorderStyle) {
    SolidBodyTheme painter;
    solid(painter, 3, 0);
    drawSquare(painter, false);
    step();
    dumpFrame("painter_solid_style3");
    // Dots of radius 14.4 from the first corner (110, 70), every 20.16; the thin line on the edge.
    EXPECT_TRUE(at(118, 76, bytes(painter.secondColor)));
    EXPECT_TRUE(at(160, 120, bytes(painter.mainColor)));
    EXPECT_TRUE(at(135, 120, bytes(painter.mainColor)));
    EXPECT_TRUE(at(160, 71, bytes(painter.thirdColor)));
}

TEST_F(PainterDrawing, PicturePatternsTintedAndMissingPicturesLeftOut) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("balloon_arrow.png"), 8, 8, {255, 255, 255, 255}));
    SolidBodyTheme painter;
    solid(painter, 0, 11);
    drawSquare(painter, false);
    step();
    dumpFrame("painter_solid_kind11");
    // Tiles of 32 × 16 from (78, 38): row 4's third tile is centred at (158, 110).
    EXPECT_TRUE(at(158, 110, bytes(painter.fourthColor)));
}

TEST_F(PainterDrawing, MissingPatternPictureLeavesItsMarksOut) {
    // The test's pictures, and no game picture of the same name.
    eng::testkit::ScopedResourceRoot ownRoot(tempDir());
    SolidBodyTheme skulls;
    solid(skulls, 0, 12);
    logs().clear();
    drawSquare(skulls, false);
    drawSquare(skulls, false);
    step();
    EXPECT_TRUE(at(160, 120, bytes(skulls.mainColor)));
    EXPECT_EQ(logs().count("skull.png"), 1u);
}

TEST_F(PainterDrawing, SkullOffsetsAndAnglesCycle) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("skull.png"), 8, 8, {255, 255, 255, 255}));
    SolidBodyTheme painter;
    solid(painter, 0, 13);
    // Scale 0.25: skull tiles of 30 × 36 over the 100 × 100 body, 4 × 3 of them.
    eng::RefPtr<VertexArray> body = square(0, 0, 400);
    painter.drawEnvelop(body.get(), context(), VertexHoles(), eng::Vec2(110, 70), 0.25f,
                        eng::Rect(110, 70, 100, 100));
    const auto skulls = spritesOf(context(), "skull.png");
    ASSERT_EQ(skulls.size(), 12u);
    // Tile centres (125, 88), (155, 88), (185, 88); offsets 7.5, 4.5, 10.5 turned by 0, 3π/4, 3π/2.
    const eng::Vec2 expected[] = {{132.5f, 88.0f}, {155.0f - 3.18198f, 88.0f + 3.18198f}, {185.0f, 77.5f}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(skulls[i]->position().x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(skulls[i]->position().y, expected[i].y, 1e-3f) << i;
    }
    for (eng::Sprite* skull : skulls) {
        EXPECT_EQ(skull->contentSize(), eng::Size(4, 4));
        EXPECT_FLOAT_EQ(skull->rotation(), 18.0f);
        EXPECT_EQ(skull->color(), eng::Color3B(255, 255, 255));
        EXPECT_EQ(skull->blendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
    }
}

TEST_F(PainterDrawing, HieroglyphsOnTheChosenBricks) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("hieroglyphs.png"), 8, 8, {255, 255, 255, 255}));
    SolidBodyTheme painter;
    solid(painter, 0, 14);
    drawSquare(painter, false);
    const auto marks = spritesOf(context(), "hieroglyphs.png");
    // Bricks of 48 × 24 from (62, 22): row 0 column 2, row 3 column 0 (shifted left by 24), row 6
    // column 2; each brick 46 × 22 inside its tile.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0]->position(), eng::Vec2(182, 34));
    EXPECT_EQ(marks[1]->position(), eng::Vec2(62, 106));
    EXPECT_EQ(marks[2]->position(), eng::Vec2(182, 178));
    const eng::Color4F ground = painter.patternGroundColor();
    for (eng::Sprite* mark : marks) {
        EXPECT_EQ(mark->contentSize(), eng::Size(46, 22));
        EXPECT_EQ(mark->color(),
                  eng::Color3B(static_cast<uint8_t>(ground.r * 255), static_cast<uint8_t>(ground.g * 255),
                               static_cast<uint8_t>(ground.b * 255)));
    }
}

TEST_F(PainterDrawing, PatternMarksLandWhereTheirTilesPutThem) {
    struct Probe {
        float x, y;
        int colour;  // 1 main, 4 fourth, 5 fifth, 0 the pattern ground
    };
    struct Case {
        int kind;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        // Ring mark on row 3, column 0 of the body's own 32 × 16 tiles, centred (126, 126): two bars
        // in the main colour inside a ground disc inside a main ring.
        {1, {{126, 126, 0}, {120.4f, 126, 1}, {131.6f, 126, 1}, {140.4f, 126, 1}}},
        // Strokes: row 4 column 2 from (130.8, 86.8) up to the right in C4; row 5, shifted, down in C5.
        {7, {{134, 90, 4}, {126, 98, 5}, {150, 80, 1}}},
        // Dots: the first tile's largest dot at (124.08, 81.52), radius 2.56.
        {8, {{124, 81.5f, 4}, {118, 75, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        freshContext();
        SolidBodyTheme painter;
        solid(painter, 0, c.kind);
        painter.hasOuterBorder = false;
        drawSquare(painter, false);
        step();
        dumpFrame("painter_solid_kind" + std::to_string(c.kind));
        for (const Probe& p : c.probes) {
            const eng::Color4B expected = p.colour == 1   ? bytes(painter.mainColor)
                                          : p.colour == 4 ? bytes(painter.fourthColor)
                                          : p.colour == 5 ? bytes(painter.fifthColor)
                                                          : bytes(painter.patternGroundColor());
            EXPECT_TRUE(at(p.x, p.y, expected, 6)) << p.x << ", " << p.y;
        }
    }
}

TEST_F(PainterDrawing, InnerLineCanBeLeftOut) {
    float x = 0;
    for (bool omits : {false, true}) {
        SolidBodyTheme painter;
        solid(painter, 1, 0);
        painter.omitsInnerLine = omits;
        eng::RefPtr<VertexArray> body = square(0, 0, 60);
        painter.drawEnvelop(body.get(), context(), VertexHoles(), eng::Vec2(30 + x, 70), 1.0f,
                            eng::Rect(30 + x, 70, 60, 60));
        x += 150;
    }
    step();
    SolidBodyTheme colours;
    solid(colours, 1, 0);
    // On the edge: the thin third-colour line, or without it the second-colour band.
    EXPECT_TRUE(at(31.5f, 100, bytes(colours.thirdColor)));
    EXPECT_TRUE(at(181.5f, 100, bytes(colours.secondColor)));
}

}  // namespace
