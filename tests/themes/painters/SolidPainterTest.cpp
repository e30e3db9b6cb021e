// The solid painter on a square body with a hole and on a ball: border styles, the outer band and
// every pattern kind, probed at points the geometry fixes. Every case saves its frame as a PNG.
#include "PainterFixture.h"

#include "engine/testkit/ResourceRoot.h"
#include "themes/bodies/SolidBodyTheme.h"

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

}  // namespace
