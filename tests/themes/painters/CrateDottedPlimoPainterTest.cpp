// The crate, dotted and Plimo painters on polygons and balls, and what every painter does with a
// body that comes without its outline.
#include "PainterFixture.h"

#include "engine/text/Label.h"
#include "engine/ui/TextWidget.h"
#include "themes/bodies/CrateBodyTheme.h"
#include "themes/bodies/DottedBodyTheme.h"
#include "themes/bodies/PlimoBodyTheme.h"
#include "themes/bodies/SolidBodyTheme.h"

#include <filesystem>

using namespace painter_fixture;

namespace {

// Draws crates, dotted bodies and Plimo bodies into the fixture's context and compares single
// pixels, labels and log counts with values worked out from the layout. A test sets the painter's
// colours and flags first, then draws, then calls step() before it reads pixels, because pixels
// come from a rendered frame. Labels, triangle counts and log lines are also read without a step.
// The crate is tested twice: on CratePainter with pure hues, and on the plain fixture with hex
// colours at other positions.
const Color4B kShadePx{229, 0, 0, 255};       // red darkened by 0.1
const Color4B kNailOnBluePx{0, 0, 191, 255};  // black at 0.25 over blue
const Color4B kHalfGreenPx{0, 127, 0, 255};

// Gives each part of the crate its own pure hue, so one probe tells which part lies there: red
// fill, green side boards, blue top and bottom boards and plank, white label, yellow outline. On a
// ball the wide ring is green and the thin ring yellow.
class CratePainter : public PainterDrawing {
  protected:
    void SetUp() override {
        // GoogleTest calls only the most derived SetUp, so the base has to be called by hand. It
        // also fills holes_, which drawCrate() passes on.
        PainterDrawing::SetUp();
        painter_.mainColor = kRed;
        painter_.secondColor = kGreen;
        painter_.thirdColor = kBlue;
        painter_.fourthColor = kWhite;
        painter_.fifthColor = kYellow;
        // The font the labels ask for, made from an installed face.
        const std::string font = tempPath("fonts/hanzi2.TTF");
        // copy_file creates no folders and throws when the target exists, so the parent folder
        // comes first and the temp path must not hold the font yet.
        std::filesystem::create_directories(std::filesystem::path(font).parent_path());
        std::filesystem::copy_file("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", font);
    }

    // A crate of 100 × 40 at (20, 20): boards 8 wide (0.15 × 40 is below 8).
    void drawCrate() {
        // The outline is relative to kOrigin: at scale 1 its far corner (100, 40) lands on (120,
        // 60).
        eng::RefPtr<VertexArray> crate = outline({{0, 0}, {100, 0}, {100, 40}, {0, 40}});
        painter_.drawEnvelop(crate.get(), context(), holes_, kOrigin, 1.0f, {0, 0, 400, 300});
    }

    // The label hangs directly under the context, next to whatever other children it has, so the
    // cast picks it out by type. Returns null when there is none, which is how the plain crate is
    // checked; the pointer is borrowed from the node tree.
    eng::TextWidget* boomLabel() {
        for (eng::Node* child : context()->children())
            if (auto* label = dynamic_cast<eng::TextWidget*>(child)) return label;
        return nullptr;
    }

    CrateBodyTheme painter_;
};

TEST_F(CratePainter, BoardsPlankNailsAndOutline) {
    drawCrate();
    step();
    dumpFrame("crate_polygon");
    // The crate covers x 20 to 120 and y 20 to 60, so the top board starts at y = 52 and its
    // shade, moved by (4, −4), shows from 48 to 52. The plank runs from (28, 28) to (112, 52); a
    // nail 0.8 of the way from the centre (70, 40) sits at 70 + 0.8 × 42 = 103.6 and 40 + 0.8 × 12
    // = 49.6. The last probe lies on the left edge of the fixture's hole, well outside the crate.
    expectProbes({{70, 24, kBluePx, "bottom board"},
                  {70, 56, kBluePx, "top board"},
                  {70, 50, kShadePx, "shade below the top board"},
                  {30, 40, kShadePx, "shade right of the left board"},
                  {23, 40, kGreenPx, "left board"},
                  {117, 40, kGreenPx, "right board"},
                  {90, 33, kRedPx, "fill"},
                  {70, 40, kBluePx, "plank through the centre"},
                  {40, 31, kBluePx, "plank towards the lower left"},
                  {103, 49, kNailOnBluePx, "nail head"},
                  {70, 20, kYellowPx, "outline"},
                  {19, 40, kYellowPx, "outline"},
                  {140, 165, kBlackPx, "the hole gets no outline"}});
    EXPECT_EQ(boomLabel(), nullptr);
}

TEST_F(CratePainter, BoardsGrowWithTheShorterSide) {
    // 100 × 60: boards 9 wide, so the bottom board reaches y = 29 and the fill starts above it.
    eng::RefPtr<VertexArray> crate = outline({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
    painter_.drawEnvelop(crate.get(), context(), holes_, kOrigin, 1.0f, {0, 0, 400, 300});
    step();
    // Row 28 tells the two widths apart: a board of 8 would end at y = 28 and leave this pixel
    // red, while 9 still covers it.
    EXPECT_TRUE(pixelNear(95, 28, kBluePx));
    EXPECT_TRUE(pixelNear(95, 30, kRedPx));
}

TEST_F(CratePainter, ExplosiveCrateShowsBoomInsteadOfPlankAndNails) {
    // The flag must be set before drawing, since the painter chooses between plank and label while
    // it draws.
    painter_.isExplosive = true;
    drawCrate();
    step();
    dumpFrame("crate_explosive");
    // The first point is one where the plain crate shows its plank; the bottom board is probed as
    // well to prove that only the plank went away.
    expectProbes(
        {{40, 31, kRedPx, "no plank"}, {90, 45, kRedPx, "no plank"}, {70, 24, kBluePx, "bottom board"}});
    eng::TextWidget* label = boomLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->string(), "BOOM");
    EXPECT_FLOAT_EQ(label->label()->fontSize(), 10.0f);  // 0.25 of the height
    // Holds only because SetUp put a font file where the label looks for it.
    EXPECT_FALSE(label->label()->usesSystemFont());
    EXPECT_EQ(label->localZOrder(), 1);
    // The centre of the crate: 20 + 100 / 2 = 70 and 20 + 40 / 2 = 40.
    EXPECT_FLOAT_EQ(label->position().x, 70.0f);
    EXPECT_FLOAT_EQ(label->position().y, 40.0f);
    EXPECT_EQ(label->color(), eng::Color3B(255, 255, 255));
}

TEST_F(CratePainter, BallRingsInsideItsCircle) {
    painter_.isExplosive = true;
    drawBall(painter_);
    step();
    dumpFrame("crate_ball");
    // Rings 18 wide (0.15 × 120) and 2.7 wide, clipped to the ball.
    expectProbes({{320, 200, kGreenPx, "wide ring"},
                  {320, 208, kYellowPx, "thin ring"},
                  {320, 214, kBlackPx, "outside the ball"},
                  {262, 92, kBlackPx, "square corner"},
                  {300, 170, kRedPx, "fill"}});
    eng::TextWidget* label = boomLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->label()->fontSize(), 40.8f, 1e-4);  // 0.34 of the diameter
}

TEST_F(PainterDrawing, DottedBodyAndBall) {
    DottedBodyTheme painter;
    painter.secondColor = kGreen;
    painter.thirdColor = kBlue;
    drawBody(painter);
    drawBall(painter);
    step();
    dumpFrame("dotted_body_and_ball");
    // Body dots have a radius of 3 and a spacing of 12, so x = 26 is halfway between two of them
    // and shows the bare outline. The hole repeats the pattern from its own first vertex (140,
    // 140).
    expectProbes({{20, 20, kBluePx, "dot on the first vertex"},
                  {32, 20, kBluePx, "next dot, 12 along"},
                  {26, 20, kGreenPx, "outline between dots"},
                  {100, 100, kBlackPx, "no fill"},
                  {152, 140, kBluePx, "hole dot"},
                  {146, 140, kGreenPx, "hole outline"},
                  {320, 150, kBluePx, "small ring of dots in the middle"},
                  {320, 180, kBlackPx, "no fill in the ball"},
                  {320, 208, kGreenPx, "ball outline"},
                  {320, 212, kBlackPx, "outline clipped to the ball"}});
}

TEST_F(PainterDrawing, PlimoBodyAndBall) {
    PlimoBodyTheme painter;
    painter.secondColor = kGreen;
    drawBody(painter);
    drawBall(painter);
    step();
    dumpFrame("plimo_body_and_ball");
    // The body's left edge is at x = 20, so the band is probed 6 inside and 8 outside it: it may
    // spill over a polygon's edge. On the ball the same band is cut at radius 60, hence black at
    // 62.
    expectProbes({{40, 100, kHalfGreenPx, "half-transparent fill"},
                  {26, 100, kGreenPx, "band inside"},
                  {12, 100, kGreenPx, "band outside"},
                  {140, 165, kGreenPx, "hole band"},
                  {165, 165, kHalfGreenPx, "the hole keeps the fill"},
                  {320, 150, kHalfGreenPx, "ball fill"},
                  {320, 205, kGreenPx, "ball band"},
                  {320, 212, kBlackPx, "band clipped to the ball"}});
}

TEST_F(PainterDrawing, BodyWithoutOutlineDrawsNothingAndLogsOnce) {
    SolidBodyTheme solid;
    solid.borderStyle = 1;
    solid.patternKind = 10;
    CrateBodyTheme crate;
    DottedBodyTheme dotted;
    PlimoBodyTheme plimo;
    eng::RefPtr<VertexArray> empty(VertexArray::create());
    // The element type is spelled out because pointers to four different classes give a braced
    // list no common type. Each painter gets both a null outline and one with no vertices, eight
    // calls in all.
    for (BodyTheme* painter : std::vector<BodyTheme*>{&solid, &crate, &dotted, &plimo}) {
        painter->drawEnvelop(nullptr, context(), holes_, kOrigin, 1.0f, {0, 0, 400, 300});
        painter->drawEnvelop(empty.get(), context(), holes_, kOrigin, 1.0f, {0, 0, 400, 300});
    }
    EXPECT_EQ(context()->triangleCount(), 0u);
    EXPECT_TRUE(context()->children().empty());
    EXPECT_EQ(logs().count("without its outline"), 1u) << "one line for the whole run";
}

// The same painters on the smaller square (100 × 100 at (110, 70)) and rectangles beside it.

TEST_F(PainterDrawing, CrateBoardsPlankNailsAndOutline) {
    CrateBodyTheme crate;
    crate.mainColor = hex("b36621");
    crate.secondColor = hex("e7963a");
    crate.thirdColor = hex("d37b2e");
    crate.fifthColor = hex("9f5a1c");
    VertexArray* outline = VertexArray::create();
    for (eng::Vec2 p : {eng::Vec2(0, 0), eng::Vec2(100, 0), eng::Vec2(100, 40), eng::Vec2(0, 40)})
        outline->addVertex(p);
    // The bounds passed here are empty, yet the full crate is expected, so its size has to come
    // from the outline.
    crate.drawEnvelop(outline, context(), VertexHoles(), eng::Vec2(110, 70), 1.0f, eng::Rect());
    step();
    dumpFrame("painter_crate");
    // R (110, 70, 100, 40): boards 8 wide (0.15 × 40 is below 8).
    EXPECT_TRUE(at(190, 74, bytes(crate.thirdColor)));
    EXPECT_TRUE(at(112, 90, bytes(crate.secondColor)));
    EXPECT_TRUE(at(207, 90, bytes(crate.secondColor)));
    EXPECT_TRUE(at(125, 94, bytes(crate.mainColor)));
    // The shade of the top board, moved by (4, −4).
    EXPECT_TRUE(at(150, 99, bytes(crate.borderColor())));
    // The plank along the inner diagonal, with a nail head 0.8 of the way to its ends.
    EXPECT_TRUE(at(160, 90, bytes(crate.thirdColor)));
    // at() cuts coordinates to whole pixels, so this reads (193, 99). Black at 0.25 leaves three
    // quarters of the plank colour, for example 211 becomes 158.
    EXPECT_TRUE(at(193.6f, 99.6f, over(ColorManagerColor{0, 0, 0, 1}, 0.25f, bytes(crate.thirdColor)), 4));
    // The outline, 2.4 wide on the edge.
    EXPECT_TRUE(at(160, 70.3f, bytes(crate.fifthColor), 30));
}

TEST_F(PainterDrawing, ExplosiveCrateCarriesBoomInsteadOfPlank) {
    CrateBodyTheme crate;
    crate.isExplosive = true;
    crate.mainColor = hex("e43a3a");
    crate.fourthColor = hex("ffffff");
    VertexArray* outline = VertexArray::create();
    for (eng::Vec2 p : {eng::Vec2(0, 0), eng::Vec2(100, 0), eng::Vec2(100, 40), eng::Vec2(0, 40)})
        outline->addVertex(p);
    crate.drawEnvelop(outline, context(), VertexHoles(), eng::Vec2(110, 70), 1.0f, eng::Rect());
    // The label is looked up before step(), as drawing alone adds it. This fixture installs no
    // font, so only place, order and colour are checked.
    eng::TextWidget* label = nullptr;
    for (eng::Node* child : context()->children()) {
        if (auto* text = dynamic_cast<eng::TextWidget*>(child)) label = text;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->localZOrder(), 1);
    EXPECT_EQ(label->position(), eng::Vec2(160, 90));
    EXPECT_EQ(label->color(), eng::Color3B(255, 255, 255));
    step();
    dumpFrame("painter_crate_explosive");
    // No plank: the fill shows where the plank would lie.
    EXPECT_TRUE(at(130, 84, bytes(crate.mainColor)));
}

TEST_F(PainterDrawing, DottedSquareAndBall) {
    DottedBodyTheme dotted;
    dotted.secondColor = hex("fd3f26");
    // Dots darker than the outline, so the two can be told apart where they overlap.
    dotted.thirdColor = Utils::ColorManager::addOffsetToComponentsOfColorStruct(-0.2f, hex("fd3f26"));
    VertexHoles none;
    dotted.drawEnvelop(square(0, 0, 120), context(), none, eng::Vec2(20, 60), 1.0f, eng::Rect());
    dotted.drawBallInContext(context(), eng::Vec2(240, 120), 50.0f, 1.0f);
    step();
    dumpFrame("painter_dotted");
    // Outline of width 3 inside (line 6); dots of radius 3 every 12 from the first vertex.
    EXPECT_TRUE(at(20 + 12, 60, bytes(dotted.thirdColor)));
    EXPECT_TRUE(at(20 + 24, 60, bytes(dotted.thirdColor)));
    EXPECT_TRUE(at(20 + 18, 60, bytes(dotted.secondColor)));
    // Reached at the end of the walk around the square: 36 above the first vertex is 444 along the
    // perimeter of 480, the 37th step of 12.
    EXPECT_TRUE(at(20, 60 + 36, bytes(dotted.thirdColor)));
    EXPECT_TRUE(at(20 + 60, 60 + 60, background));
    // The ball: its ring inside the circle (clipped to it), five small dots around its centre.
    EXPECT_TRUE(at(240 + 48, 120, bytes(dotted.secondColor)));
    EXPECT_TRUE(at(240, 120, bytes(dotted.thirdColor)));
    EXPECT_TRUE(at(240, 120 + 25, background));
}

TEST_F(PainterDrawing, PlimoHalfFillAndBand) {
    PlimoBodyTheme plimo;
    plimo.secondColor = hex("2654fd");
    drawSquare(plimo, false);
    step();
    EXPECT_TRUE(at(160, 120, over(plimo.secondColor, 0.5f, background), 4));
    // Band 8.4 inside.
    EXPECT_TRUE(at(116, 120, bytes(plimo.secondColor)));
    // 11 inside the edge at x = 110, past the band's 8.4, so only the half-transparent fill is
    // left.
    EXPECT_TRUE(at(121, 120, over(plimo.secondColor, 0.5f, background), 4));
}

TEST_F(PainterDrawing, PolygonWithoutOutlineDrawsNothing) {
    SolidBodyTheme painter;
    solid(painter, 1, 10);
    CrateBodyTheme crate;
    // Drops earlier lines so that the count below covers these three calls alone.
    logs().clear();
    painter.drawEnvelop(nullptr, context(), VertexHoles(), eng::Vec2(), 1.0f, eng::Rect(0, 0, 10, 10));
    crate.drawEnvelop(nullptr, context(), VertexHoles(), eng::Vec2(), 1.0f, eng::Rect(0, 0, 10, 10));
    painter.drawEnvelop(nullptr, context(), VertexHoles(), eng::Vec2(), 1.0f, eng::Rect(0, 0, 10, 10));
    EXPECT_TRUE(context()->children().empty());
    // An upper limit, so it also holds when the message was already given before the clear and is
    // not repeated.
    EXPECT_LE(logs().count("without its outline"), 2u);
    step();
    EXPECT_TRUE(at(5, 5, background));
}

TEST_F(PainterDrawing, CrateBoardWidthFollowsTheShorterSide) {
    struct Case {
        float height;
        float board;
    };
    CrateBodyTheme crate;
    crate.mainColor = hex("b36621");
    crate.secondColor = hex("e7963a");
    crate.thirdColor = hex("d37b2e");
    crate.fifthColor = hex("9f5a1c");
    // 0.15 × 40 = 6 is below 8; 0.15 × 60 = 9.
    const Case cases[] = {{40, 8}, {60, 9}};
    float x = 10;
    for (const Case& c : cases) {
        VertexArray* outline = VertexArray::create();
        for (eng::Vec2 p :
             {eng::Vec2(0, 0), eng::Vec2(100, 0), eng::Vec2(100, c.height), eng::Vec2(0, c.height)}) {
            outline->addVertex(p);
        }
        // Both crates go into one frame; 100 wide and 150 apart, they leave a gap of 50.
        crate.drawEnvelop(outline, context(), VertexHoles(), eng::Vec2(x, 70), 1.0f, eng::Rect());
        x += 150;
    }
    step();
    // Back to the first crate: this loop must walk the cases with the same start and step as the
    // drawing loop.
    x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // For a height of 60 this reads row 78, inside a board that ends at 79; the next check
        // reads row 80, already fill. At x + 80 the plank is far above both rows.
        EXPECT_TRUE(at(x + 80, 70 + c.board - 0.5f, bytes(crate.thirdColor)));
        EXPECT_TRUE(at(x + 80, 70 + c.board + 1.0f, bytes(crate.mainColor)));
        x += 150;
    }
}

TEST_F(PainterDrawing, RoundCrateRingsAndBoom) {
    CrateBodyTheme crate;
    crate.isExplosive = true;
    crate.mainColor = hex("e43a3a");
    crate.secondColor = hex("7c7c7c");
    crate.fourthColor = hex("ffffff");
    crate.fifthColor = hex("5a5a5a");
    crate.drawBallInContext(context(), eng::Vec2(160, 120), 40.0f, 1.0f);
    eng::TextWidget* label = nullptr;
    for (eng::Node* child : context()->children()) {
        if (auto* text = dynamic_cast<eng::TextWidget*>(child)) label = text;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->position(), eng::Vec2(160, 120));
    step();
    dumpFrame("painter_crate_ball");
    // Ring 12 wide (0.15 × 80) in the second colour inside the circle, the thin ring 1.8 wide on
    // it; the clip keeps everything inside the ball. Probed above the label.
    EXPECT_TRUE(at(160, 120 + 33, bytes(crate.secondColor)));
    // Cut to row 159, between 39 and 40 from the centre, where the thin ring runs from 38.2 to 40.
    EXPECT_TRUE(at(160, 120 + 39.3f, bytes(crate.fifthColor), 20));
    EXPECT_TRUE(at(160, 120 + 24, bytes(crate.mainColor)));
    EXPECT_TRUE(at(160, 120 + 42, background));
}

}  // namespace
