#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/geometry/GeometryHelpers.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "engine/ui/TextWidget.h"
#include "themes/bodies/CrateBodyTheme.h"
#include "themes/bodies/DottedBodyTheme.h"
#include "themes/bodies/PlimoBodyTheme.h"
#include "themes/bodies/SolidBodyTheme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Utils::ColorManager;
using Utils::ColorManagerColor;

ColorManagerColor hex(const char* text) {
    return ColorManager::colorStructForHex(text);
}

eng::Color4B bytes(const eng::Color4F& c) {
    return eng::Color4B(static_cast<uint8_t>(c.r * 255 + 0.5f), static_cast<uint8_t>(c.g * 255 + 0.5f),
                        static_cast<uint8_t>(c.b * 255 + 0.5f), 255);
}

eng::Color4B bytes(const ColorManagerColor& c) {
    return bytes(ColorManager::colorForColorStruct(c));
}

// `top` over `under` with the top's alpha.
eng::Color4B over(const ColorManagerColor& top, float alpha, const eng::Color4B& under) {
    const auto mix = [&](float t, uint8_t u) {
        return static_cast<uint8_t>(t * 255 * alpha + u * (1 - alpha) + 0.5f);
    };
    return eng::Color4B(mix(top.red, under.r), mix(top.green, under.g), mix(top.blue, under.b), 255);
}

VertexArray* square(float x, float y, float side) {
    VertexArray* outline = VertexArray::create();
    outline->addVertex({x, y});
    outline->addVertex({x + side, y});
    outline->addVertex({x + side, y + side});
    outline->addVertex({x, y + side});
    return outline;
}

// Bodies drawn at scale 1 into a context covering the 320 × 240 frame (context units are pixels).
class Painters : public eng::testkit::EngineFixture {
  protected:
    Painters() : EngineFixture(320, 240) {}

    void SetUp() override {
        EngineFixture::SetUp();
        eng::Node* canvas = eng::Node::create();
        canvas->setContentSize(eng::Size(320, 240));
        scene()->addChild(canvas);
        context_ = Utils::UCGContext::createWithParent(canvas);
    }

    // The 100 × 100 body with its lower-left corner at (110, 70), optionally with a 30 × 30 hole in
    // its middle.
    void drawSquare(BodyTheme& painter, bool withHole) {
        holes_ = VertexHoles();
        if (withHole) holes_.pushBack(square(35, 35, 30));
        painter.drawEnvelop(square(0, 0, 100), context_, holes_, eng::Vec2(110, 70), 1.0f,
                            eng::Rect(110, 70, 100, 100));
    }

    ::testing::AssertionResult at(float x, float y, const eng::Color4B& expected, int tolerance = 3) {
        return pixelNear(static_cast<int>(x), static_cast<int>(y), expected, tolerance);
    }

    static void solid(SolidBodyTheme& painter, int style, int kind) {
        painter.borderStyle = style;
        painter.patternKind = kind;
        painter.mainColor = hex("3060c0");
        painter.secondColor = hex("20a040");
        painter.thirdColor = hex("f0e020");
        painter.fourthColor = hex("e03030");
        painter.fifthColor = hex("ffffff");
    }

    Utils::UCGContext* context_ = nullptr;
    VertexHoles holes_;
    const eng::Color4B background{0, 0, 0, 255};
};

TEST_F(Painters, SolidPlainFillWithBandLineAndHoleBorders) {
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

TEST_F(Painters, SolidGroundPainterDashesAndOuterBand) {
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

TEST_F(Painters, SolidStripesRunDiagonally) {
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

TEST_F(Painters, NarrowBandOfStyleTwo) {
    SolidBodyTheme painter;
    solid(painter, 2, 0);
    drawSquare(painter, false);
    step();
    // w = 3.6: band 3.6 inside, line 0.9.
    EXPECT_TRUE(at(112.5f, 130, bytes(painter.secondColor)));
    EXPECT_TRUE(at(116, 130, bytes(painter.mainColor)));
}

TEST_F(Painters, SolidBallIsFilledInsideItsCircleOnly) {
    SolidBodyTheme painter;
    solid(painter, 1, 0);
    painter.drawBallInContext(context_, eng::Vec2(160, 120), 50.0f, 1.0f);
    step();
    dumpFrame("painter_solid_ball");
    EXPECT_TRUE(at(160, 120, bytes(painter.mainColor)));
    EXPECT_TRUE(at(160 + 45, 120, bytes(painter.secondColor)));
    // The band is not clipped: its outer half shows outside the ball.
    EXPECT_TRUE(at(160 + 55, 120, bytes(painter.secondColor)));
    // The ball's square beyond the circle stays empty.
    EXPECT_TRUE(at(205, 165, background));
}

TEST_F(Painters, CrateBoardsPlankNailsAndOutline) {
    CrateBodyTheme crate;
    crate.mainColor = hex("b36621");
    crate.secondColor = hex("e7963a");
    crate.thirdColor = hex("d37b2e");
    crate.fifthColor = hex("9f5a1c");
    VertexArray* outline = VertexArray::create();
    for (eng::Vec2 p : {eng::Vec2(0, 0), eng::Vec2(100, 0), eng::Vec2(100, 40), eng::Vec2(0, 40)})
        outline->addVertex(p);
    crate.drawEnvelop(outline, context_, VertexHoles(), eng::Vec2(110, 70), 1.0f, eng::Rect());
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
    EXPECT_TRUE(at(193.6f, 99.6f, over(ColorManagerColor{0, 0, 0, 1}, 0.25f, bytes(crate.thirdColor)), 4));
    // The outline, 2.4 wide on the edge.
    EXPECT_TRUE(at(160, 70.3f, bytes(crate.fifthColor), 30));
}

TEST_F(Painters, ExplosiveCrateCarriesBoomInsteadOfPlank) {
    CrateBodyTheme crate;
    crate.isExplosive = true;
    crate.mainColor = hex("e43a3a");
    crate.fourthColor = hex("ffffff");
    VertexArray* outline = VertexArray::create();
    for (eng::Vec2 p : {eng::Vec2(0, 0), eng::Vec2(100, 0), eng::Vec2(100, 40), eng::Vec2(0, 40)})
        outline->addVertex(p);
    crate.drawEnvelop(outline, context_, VertexHoles(), eng::Vec2(110, 70), 1.0f, eng::Rect());
    eng::TextWidget* label = nullptr;
    for (eng::Node* child : context_->children()) {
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

TEST_F(Painters, DottedSquareAndBall) {
    DottedBodyTheme dotted;
    dotted.secondColor = hex("fd3f26");
    dotted.thirdColor = ColorManager::addOffsetToComponentsOfColorStruct(-0.2f, hex("fd3f26"));
    VertexHoles none;
    dotted.drawEnvelop(square(0, 0, 120), context_, none, eng::Vec2(20, 60), 1.0f, eng::Rect());
    dotted.drawBallInContext(context_, eng::Vec2(240, 120), 50.0f, 1.0f);
    step();
    dumpFrame("painter_dotted");
    // Outline of width 3 inside (line 6); dots of radius 3 every 12 from the first vertex.
    EXPECT_TRUE(at(20 + 12, 60, bytes(dotted.thirdColor)));
    EXPECT_TRUE(at(20 + 24, 60, bytes(dotted.thirdColor)));
    EXPECT_TRUE(at(20 + 18, 60, bytes(dotted.secondColor)));
    EXPECT_TRUE(at(20, 60 + 36, bytes(dotted.thirdColor)));
    EXPECT_TRUE(at(20 + 60, 60 + 60, background));
    // The ball: its ring inside the circle (clipped to it), five small dots around its centre.
    EXPECT_TRUE(at(240 + 48, 120, bytes(dotted.secondColor)));
    EXPECT_TRUE(at(240, 120, bytes(dotted.thirdColor)));
    EXPECT_TRUE(at(240, 120 + 25, background));
}

TEST_F(Painters, PlimoHalfFillAndBand) {
    PlimoBodyTheme plimo;
    plimo.secondColor = hex("2654fd");
    drawSquare(plimo, false);
    step();
    EXPECT_TRUE(at(160, 120, over(plimo.secondColor, 0.5f, background), 4));
    // Band 8.4 inside.
    EXPECT_TRUE(at(116, 120, bytes(plimo.secondColor)));
    EXPECT_TRUE(at(121, 120, over(plimo.secondColor, 0.5f, background), 4));
}

TEST_F(Painters, PolygonWithoutOutlineDrawsNothing) {
    SolidBodyTheme painter;
    solid(painter, 1, 10);
    CrateBodyTheme crate;
    logs().clear();
    painter.drawEnvelop(nullptr, context_, VertexHoles(), eng::Vec2(), 1.0f, eng::Rect(0, 0, 10, 10));
    crate.drawEnvelop(nullptr, context_, VertexHoles(), eng::Vec2(), 1.0f, eng::Rect(0, 0, 10, 10));
    painter.drawEnvelop(nullptr, context_, VertexHoles(), eng::Vec2(), 1.0f, eng::Rect(0, 0, 10, 10));
    EXPECT_TRUE(context_->children().empty());
    EXPECT_LE(logs().count("without its outline"), 2u);
    step();
    EXPECT_TRUE(at(5, 5, background));
}

}  // namespace

namespace {

TEST_F(Painters, BrickRowsShiftAndLeaveGapsInTheGroundColour) {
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

TEST_F(Painters, DottedBorderStyle) {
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

TEST_F(Painters, PicturePatternsTintedAndMissingPicturesLeftOut) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("balloon_arrow.png"), 8, 8, {255, 255, 255, 255}));
    SolidBodyTheme painter;
    solid(painter, 0, 11);
    drawSquare(painter, false);
    step();
    dumpFrame("painter_solid_kind11");
    // Tiles of 32 × 16 from (78, 38): row 4's third tile is centred at (158, 110).
    EXPECT_TRUE(at(158, 110, bytes(painter.fourthColor)));
}

TEST_F(Painters, MissingPatternPictureLeavesItsMarksOut) {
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

TEST_F(Painters, CrateBoardWidthFollowsTheShorterSide) {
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
        crate.drawEnvelop(outline, context_, VertexHoles(), eng::Vec2(x, 70), 1.0f, eng::Rect());
        x += 150;
    }
    step();
    x = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        EXPECT_TRUE(at(x + 80, 70 + c.board - 0.5f, bytes(crate.thirdColor)));
        EXPECT_TRUE(at(x + 80, 70 + c.board + 1.0f, bytes(crate.mainColor)));
        x += 150;
    }
}

}  // namespace

namespace {

std::vector<eng::Sprite*> spritesOf(Utils::UCGContext* context, const std::string& picture) {
    eng::Texture* texture = eng::Director::instance()->textureCache()->addImage(picture);
    std::vector<eng::Sprite*> found;
    for (eng::Node* child : context->getDrawable()->children()) {
        auto* sprite = dynamic_cast<eng::Sprite*>(child);
        if (sprite && sprite->texture() == texture) found.push_back(sprite);
    }
    return found;
}

TEST_F(Painters, SkullOffsetsAndAnglesCycle) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("skull.png"), 8, 8, {255, 255, 255, 255}));
    SolidBodyTheme painter;
    solid(painter, 0, 13);
    // Scale 0.25: skull tiles of 30 × 36 over the 100 × 100 body, 4 × 3 of them.
    eng::RefPtr<VertexArray> body = square(0, 0, 400);
    painter.drawEnvelop(body.get(), context_, VertexHoles(), eng::Vec2(110, 70), 0.25f,
                        eng::Rect(110, 70, 100, 100));
    const auto skulls = spritesOf(context_, "skull.png");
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

TEST_F(Painters, HieroglyphsOnTheChosenBricks) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("hieroglyphs.png"), 8, 8, {255, 255, 255, 255}));
    SolidBodyTheme painter;
    solid(painter, 0, 14);
    drawSquare(painter, false);
    const auto marks = spritesOf(context_, "hieroglyphs.png");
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

}  // namespace

namespace {

// Style 0 and no outer band, so that only the fill and the pattern show.
TEST_F(Painters, PatternMarksLandWhereTheirTilesPutThem) {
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
        scene()->removeAllChildren();
        eng::Node* canvas = eng::Node::create();
        canvas->setContentSize(eng::Size(320, 240));
        scene()->addChild(canvas);
        context_ = Utils::UCGContext::createWithParent(canvas);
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

TEST_F(Painters, InnerLineCanBeLeftOut) {
    float x = 0;
    for (bool omits : {false, true}) {
        SolidBodyTheme painter;
        solid(painter, 1, 0);
        painter.omitsInnerLine = omits;
        eng::RefPtr<VertexArray> body = square(0, 0, 60);
        painter.drawEnvelop(body.get(), context_, VertexHoles(), eng::Vec2(30 + x, 70), 1.0f,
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

namespace {

TEST_F(Painters, RoundCrateRingsAndBoom) {
    CrateBodyTheme crate;
    crate.isExplosive = true;
    crate.mainColor = hex("e43a3a");
    crate.secondColor = hex("7c7c7c");
    crate.fourthColor = hex("ffffff");
    crate.fifthColor = hex("5a5a5a");
    crate.drawBallInContext(context_, eng::Vec2(160, 120), 40.0f, 1.0f);
    eng::TextWidget* label = nullptr;
    for (eng::Node* child : context_->children()) {
        if (auto* text = dynamic_cast<eng::TextWidget*>(child)) label = text;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->position(), eng::Vec2(160, 120));
    step();
    dumpFrame("painter_crate_ball");
    // Ring 12 wide (0.15 × 80) in the second colour inside the circle, the thin ring 1.8 wide on
    // it; the clip keeps everything inside the ball. Probed above the label.
    EXPECT_TRUE(at(160, 120 + 33, bytes(crate.secondColor)));
    EXPECT_TRUE(at(160, 120 + 39.3f, bytes(crate.fifthColor), 20));
    EXPECT_TRUE(at(160, 120 + 24, bytes(crate.mainColor)));
    EXPECT_TRUE(at(160, 120 + 42, background));
}

}  // namespace
