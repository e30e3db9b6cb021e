// What drawing through a context puts on screen, read back from the headless renderer. Every test
// saves its frame as a PNG in $GAME_TEST_OUTPUT.
#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "core/shapes/Polygon.h"
#include "core/shapes/Rectangle.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/ClipNode.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

using eng::Color4B;
using eng::Color4F;
using Utils::UCGContext;

// The frame's background is black, so kBlack in a probe means that nothing was drawn there.
const Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// A pixel to read back, with y counted upwards from the bottom of the frame, and a text that tells
// in a failure message which feature was missed.
struct Probe {
    int x, y;
    Color4B colour;
    const char* what;
};

// Tests follow one order: draw into a context, call step() to render the frame, save it, then
// probe pixels. Probing before step() would read a frame without the new drawing.
class DrawingPixels : public eng::testkit::EngineFixture {
  protected:
    // A context covering the whole frame: its local coordinates are frame pixels.
    UCGContext* screenContext() {
        // The size is set before the context is created, so the scene already has the frame's
        // dimensions when it becomes the parent.
        scene()->setContentSize({float(frameWidth()), float(frameHeight())});
        return UCGContext::createWithParent(scene());
    }

    void expectProbes(const std::vector<Probe>& probes) {
        // Failed probes don't stop the loop, so one run reports all the wrong pixels of a frame.
        for (const auto& p : probes)
            EXPECT_TRUE(pixelNear(p.x, p.y, p.colour)) << p.what << " at " << p.x << "," << p.y;
    }

    // points must hold at least one entry, since the first is read without a check. The path is
    // closed before the fill, so callers don't repeat the first point at the end.
    void fillPath(UCGContext* context, const std::vector<eng::Vec2>& points) {
        Utils::UCGContextBeginPath(context);
        Utils::UCGContextMoveToPoint(context, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            Utils::UCGContextAddLineToPoint(context, points[i].x, points[i].y);
        Utils::UCGContextClosePath(context);
        Utils::UCGContextFillPath(context);
    }
};

TEST_F(DrawingPixels, FilledPathIsAFanAroundItsFirstPoint) {
    UCGContext* context = screenContext();
    // A chevron whose notch (left of (50, 60)) lies outside the outline; the fan from the first
    // point covers it anyway, twice: the art is drawn for that overlap.
    const std::vector<eng::Vec2> chevron = {{10, 10}, {110, 60}, {10, 110}, {50, 60}};
    Utils::UCGContextSetFillColorWithColor(context, {1, 0, 0, 1});
    fillPath(context, chevron);
    std::vector<eng::Vec2> shifted;
    // A copy moved 150 to the right, so that local x 30 and 80 of the chevron are probed at 180
    // and 230 with half alpha.
    for (auto p : chevron) shifted.push_back({p.x + 150, p.y});
    Utils::UCGContextSetFillColorWithColor(context, {1, 0, 0, 1});
    Utils::UCGContextSetAlpha(context, 0.5f);  // fills take the global alpha
    fillPath(context, shifted);
    step();
    dumpFrame("ucg_fill_fan");
    // The fan has two triangles, and at y 60 the first spans x 10 to 110 and the second x 10 to
    // 50. Half-alpha red over black gives 127 where one triangle lies, and a second layer adds
    // half of the remaining 128, giving 191. The doubled value proves that the triangles are
    // blended one after the other.
    expectProbes({{80, 60, kRed, "inside"},
                  {30, 60, kRed, "the notch, covered by the fan"},
                  {60, 100, kBlack, "outside the first triangle"},
                  {130, 60, kBlack, "beyond the tip"},
                  {230, 60, {127, 0, 0, 255}, "half alpha, covered once"},
                  {180, 60, {191, 0, 0, 255}, "half alpha, the notch covered twice"}});
}

TEST_F(DrawingPixels, StrokedPathHasSquareEndsAndIgnoresAlpha) {
    UCGContext* context = screenContext();
    Utils::UCGContextSetStrokeColorWithColor(context, {0, 1, 0, 1});
    // The probes expect full green, so a stroke that took this alpha would come out far too dark.
    Utils::UCGContextSetAlpha(context, 0.25f);
    // Width 10 means 5 on each side of the line: the band around y 150 runs from 145 to 155, and
    // the square start reaches back from x 20 to 15.
    Utils::UCGContextSetLineWidth(context, 10);
    Utils::UCGContextBeginPath(context);
    Utils::UCGContextMoveToPoint(context, 20, 150);
    Utils::UCGContextAddLineToPoint(context, 120, 150);
    Utils::UCGContextAddLineToPoint(context, 120, 200);
    Utils::UCGContextStrokePath(context);
    // A rounded stroke of the same width, for comparison.
    Utils::UCGContextBeginPath(context);
    Utils::UCGContextMoveToPoint(context, 180, 150);
    Utils::UCGContextAddLineToPoint(context, 280, 150);
    // The end at x 280 is a half disc of radius 5. The point (284, 154) is about 5.7 from its
    // centre and stays black, whereas a square end would cover it, so this probe tells the two
    // strokes apart.
    Utils::UCGContextStrokePathRounded(context);
    // Square corners: a 40 x 40 rectangle stroked 2 wide covers one point beyond each side.
    Utils::UCGContextSetLineWidth(context, 2);
    // One unit on each side of the outline covers 199 to 201 and 239 to 241, so pixels 199 and 240
    // are green while 198 and 241 stay black.
    Utils::UCGContextStrokeRect(context, {200, 40, 40, 40});
    step();
    dumpFrame("ucg_stroke");
    expectProbes({{70, 154, kGreen, "inside the band"},
                  {70, 156, kBlack, "beyond half the width"},
                  {70, 144, kBlack, "beyond half the width below"},
                  {16, 150, kGreen, "square end reaches half the width beyond the start"},
                  {13, 150, kBlack, "past the square end"},
                  {124, 146, kGreen, "corner of the joint"},
                  {124, 204, kGreen, "end of the second line"},
                  {124, 207, kBlack, "past the end"},
                  {20, 180, kBlack, "the path is not closed"},
                  {230, 154, kGreen, "rounded band"},
                  {283, 150, kGreen, "rounded end"},
                  {284, 154, kBlack, "outside the rounded end's half disc"},
                  {199, 39, kGreen, "stroked rectangle's outer corner"},
                  {240, 80, kGreen, "opposite outer corner"},
                  {198, 60, kBlack, "left of the stroked rectangle"},
                  {241, 60, kBlack, "right of it"},
                  {220, 60, kBlack, "its inside stays empty"}});
}

TEST_F(DrawingPixels, RoundedRectangleAndEllipses) {
    UCGContext* context = screenContext();
    Utils::UCGContextSetFillColorWithColor(context, {0, 0, 1, 1});
    // The corner of 20 puts the arc's centre at (170, 150). Pixel (154, 134) is about 22 away from
    // it and is cut off, while (158, 138) is about 16 away and is filled.
    Utils::UCGContextCreateSquirclePath(context, {150, 130, 120, 80}, 20);
    Utils::UCGContextFillPath(context);
    // An ellipse 120 wide, 40 high: the circle's vertical scale is h / w.
    Utils::UCGContextSetFillColorWithColor(context, {1, 1, 1, 1});
    // The centre is (80, 40) with half axes of 60 and 20. The probes at 138 and 142 across, and at
    // 58 and 62 upwards, straddle the ends of those axes.
    Utils::UCGContextFillEllipseInRect(context, {20, 20, 120, 40});
    Utils::UCGContextSetStrokeColorWithColor(context, {1, 0, 0, 1});
    Utils::UCGContextSetLineWidth(context, 4);
    // Its centre is (230, 50), and that probe must stay black: a stroke draws the outline and
    // leaves the inside alone.
    Utils::UCGContextStrokeEllipseInRect(context, {170, 20, 120, 60});
    step();
    dumpFrame("ucg_rounded_rect_ellipse");
    expectProbes({{210, 170, kBlue, "rounded rectangle centre"},
                  {151, 131, kBlack, "cut corner"},
                  {154, 134, kBlack, "cut corner, inside the box"},
                  {158, 138, kBlue, "just inside the corner arc"},
                  {171, 131, kBlue, "bottom edge"},
                  {152, 170, kBlue, "left edge"},
                  {80, 40, kWhite, "ellipse centre"},
                  {22, 40, kWhite, "left end of the long axis"},
                  {138, 40, kWhite, "right end"},
                  {142, 40, kBlack, "beyond the long axis"},
                  {80, 58, kWhite, "top of the short axis"},
                  {80, 62, kBlack, "beyond the short axis"},
                  {25, 25, kBlack, "corner of the ellipse's box"},
                  {230, 50, kBlack, "inside the stroked ellipse"},
                  {230, 79, kRed, "top of the stroked ellipse"},
                  {171, 50, kRed, "left of the stroked ellipse"}});
}

TEST_F(DrawingPixels, ClipLimitsLaterDrawing) {
    UCGContext* context = screenContext();
    Utils::UCGContextSetFillColorWithColor(context, {1, 0, 0, 1});
    Utils::UCGContextFillRect(context, {0, 0, 40, 40});  // before the clip: stays unclipped
    // A circle of radius 60 around (160, 120), so its top is at y 180 and the probes at 175 and
    // 185 lie on either side of the edge.
    Utils::UCGContextAddEllipseInRect(context, {100, 60, 120, 120});
    Utils::UCGContextClip(context);
    Utils::UCGContextSetFillColorWithColor(context, {1, 1, 1, 1});
    // The fill covers the entire frame, so wherever white is missing it was the clip that held it
    // back.
    Utils::UCGContextFillRect(context, {0, 0, 320, 240});
    // A second clip path widens the clip.
    Utils::UCGContextAddRect(context, {0, 200, 50, 40});
    // Clips add up as a union and don't intersect. The rectangle and the circle share no point, so
    // with an intersection the green fill below would vanish entirely.
    Utils::UCGContextClip(context);
    Utils::UCGContextSetFillColorWithColor(context, {0, 1, 0, 1});
    // This strip starts at y 200, above the circle's top at 180, so it can't recolour the white
    // that is already there.
    Utils::UCGContextFillRect(context, {0, 200, 320, 40});
    step();
    dumpFrame("ucg_clip");
    expectProbes({{20, 20, kRed, "drawn before the clip"},
                  {160, 120, kWhite, "inside the circle"},
                  {160, 175, kWhite, "near the top of the circle"},
                  {160, 185, kBlack, "above the circle"},
                  {105, 65, kBlack, "corner of the circle's box"},
                  {300, 20, kBlack, "far outside"},
                  {25, 220, kGreen, "inside the second clip path"},
                  {100, 220, kBlack, "outside both clip paths"}});
}

TEST_F(DrawingPixels, ImagesScaledAndTurnedAboutTheirCentre) {
    // The colours go top-left, top-right, bottom-left, bottom-right. Four different quadrants let
    // the probes tell a turn from a mirroring, and the file must exist before the sprites below
    // load it by name.
    ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("quads.png"), 20, 20, kRed, kGreen, kBlue, kWhite));
    UCGContext* context = screenContext();
    // Scale (2, 1), then a quarter turn: the 40 x 20 image stands 20 x 40 around (110, 130).
    Utils::UCGContextSaveGState(context);
    Utils::UCGContextScaleCTM(context, 2, 1);
    // The angle is in radians, and a positive one turns the image clockwise on screen: its
    // bottom-left quadrant moves to the top-left. The turned image spans x 100 to 120 and y 110 to
    // 150.
    Utils::UCGContextRotateCTM(context, 1.5707964f);
    Utils::UCGContextDrawImage(context, {100, 100, 20, 20}, eng::Sprite::create("quads.png"));
    // Without the restore, the scale and the quarter turn would still apply to the mirrored image
    // that follows.
    Utils::UCGContextRestoreGState(context);
    // Mirrored the classic way, scale -1 then a translation (ignored): still on its rectangle.
    Utils::UCGContextScaleCTM(context, -1, 1);
    Utils::UCGContextTranslateCTM(context, -20, 0);
    // The 20 x 20 image is stretched to x 200 to 240 and y 100 to 140, and the probes sit at the
    // centres of its quadrants. Left and right are swapped while top and bottom stay, so green is
    // found at the upper left.
    Utils::UCGContextDrawImageScaled(context, {200, 100, 40, 40}, eng::Sprite::create("quads.png"));
    step();
    dumpFrame("ucg_images");
    expectProbes({{105, 145, kBlue, "turned: bottom-left now top-left"},
                  {115, 145, kRed, "turned: top-left now top-right"},
                  {115, 115, kGreen, "turned: top-right now bottom-right"},
                  {105, 115, kWhite, "turned: bottom-right now bottom-left"},
                  {110, 153, kBlack, "above the turned image"},
                  {97, 130, kBlack, "left of the turned image"},
                  {210, 130, kGreen, "mirrored: top-right now top-left"},
                  {230, 130, kRed, "mirrored: top-left now top-right"},
                  {210, 110, kWhite, "mirrored: bottom-left"},
                  {230, 110, kBlue, "mirrored: bottom-right"},
                  {245, 120, kBlack, "right of the mirrored image"}});
}

TEST_F(DrawingPixels, SavedStateSlotRestoresColourAndAlpha) {
    UCGContext* context = screenContext();
    Utils::UCGContextSetFillColorWithColor(context, {0, 0, 1, 1});
    // Colour and alpha are both saved at this point, with alpha still at its starting value of 1.
    // The second and third rectangles depend on both coming back.
    Utils::UCGContextSaveGState(context);
    Utils::UCGContextSetFillColorWithColor(context, {1, 0, 0, 1});
    Utils::UCGContextSetAlpha(context, 0.5f);
    Utils::UCGContextFillRect(context, {10, 10, 50, 50});
    Utils::UCGContextRestoreGState(context);
    Utils::UCGContextFillRect(context, {70, 10, 50, 50});
    // A restore doesn't use the saved state up. If the states were kept as a stack, this second
    // call would have nothing left to take.
    Utils::UCGContextRestoreGState(context);  // again: the same slot
    Utils::UCGContextFillRect(context, {130, 10, 50, 50});
    // A fresh context restored without a save keeps drawing visibly.
    UCGContext* fresh = UCGContext::createWithParent(scene());
    Utils::UCGContextSetFillColorWithColor(fresh, {0, 1, 0, 1});
    // Nothing was saved in this context, so the restore must leave the green just set in place
    // instead of loading an empty state that would draw nothing.
    Utils::UCGContextRestoreGState(fresh);
    Utils::UCGContextFillRect(fresh, {190, 10, 50, 50});
    step();
    dumpFrame("ucg_saved_state");
    expectProbes({{35, 35, {127, 0, 0, 255}, "changed: red at half alpha"},
                  {95, 35, kBlue, "restored: blue, alpha 1"},
                  {155, 35, kBlue, "restored twice"},
                  {215, 35, kGreen, "restore without a save changes nothing"}});
}

TEST_F(DrawingPixels, FlippedRectanglesThickLinesAndRingSectors) {
    UCGContext* context = screenContext();
    Utils::UCGContextSetFillColorWithColor(context, {1, 1, 1, 1});
    // The frame is 240 high, so the lower edge lands at 240 - 10 - 30 = 200.
    Utils::UCGContextFillRectFlipped(context, {10, 10, 60, 30});  // y from the top: 200..230
    Utils::UCGContextClearRect(context, {20, 15, 10, 10});        // transparent: the white stays
    Utils::UCGContextSetFillColorWithColor(context, {0, 0, 1, 1});
    Utils::UCGContextSetAlpha(context, 0.5f);  // thick circles and lines in the fill colour ignore it
    // The radii are 30 and 50 and the sweep runs from 0 to half a turn, which is the upper half.
    // The probes at distance 40 above and below the centre check the sweep, and the one at
    // distance 20 checks the hole.
    Utils::DrawThickCircle(context, {200, 120}, 30, 50, 0, 3.14159265f);
    // Width 6 covers y 97 to 103, so 102 is blue and 104 is black. The blue is at full strength
    // although the alpha was set to a half.
    Utils::DrawThickLine(context, {20, 100}, {100, 100}, 6);
    // A line without length has no direction to take its width from, so this case needs its own
    // answer: a square from 15 to 25 across and 55 to 65 upwards. The colour passed in replaces
    // the context's fill colour.
    Utils::DrawThickLine(context, {20, 60}, {20, 60}, 10, {1, 0, 0, 1});  // a point: a 10 x 10 square
    step();
    dumpFrame("ucg_flipped_lines_rings");
    expectProbes({{40, 215, kWhite, "flipped rectangle"},
                  {40, 195, kBlack, "below the flipped rectangle"},
                  {25, 220, kWhite, "cleared area keeps what was drawn"},
                  {200, 160, kBlue, "upper half of the ring"},
                  {200, 140, kBlack, "inside the inner radius"},
                  {200, 80, kBlack, "lower half not swept"},
                  {60, 102, kBlue, "thick line"},
                  {60, 104, kBlack, "beyond the thick line"},
                  {23, 63, kRed, "square of a zero-length line"},
                  {26, 60, kBlack, "beyond that square"}});
}

TEST_F(DrawingPixels, ShapesFillTheirLocalOutline) {
    UCGContext* context = screenContext();
    Shapes::Polygon* triangle = Shapes::Polygon::create();
    triangle->addVertex({20, 20});
    triangle->addVertex({100, 20});
    triangle->addVertex({20, 100});
    triangle->color = Utils::ColorManager::colorStructForHex("ff0000");
    // Position, rotation and offset do not move the fill: it lands at the local coordinates.
    triangle->position = {500, 500};
    triangle->rotation = 1.0f;
    // A colour of all zeros tells the shape to use its own. The position of 500 would put the
    // triangle outside the frame if it counted, so red at (40, 40) shows that it doesn't.
    triangle->drawInContext(context, {30, 30}, {0, 0, 0, 0});  // own colour

    // White under the rectangle, so that its half-transparent black shows.
    Utils::UCGContextSetFillColorWithColor(context, {1, 1, 1, 1});
    Utils::UCGContextFillRect(context, {0, 0, 60, 15});
    Shapes::Rectangle* rectangle = Shapes::Rectangle::create();
    // The outline is centred on the local origin, so 40 x 20 reaches 20 to the right and 10
    // upwards. White therefore remains at (30, 5) and (10, 12).
    rectangle->setSize({40, 20});
    rectangle->position = {1000, 0};
    rectangle->color = Utils::ColorManager::colorStructForHex("00ff00");
    // Black with alpha 0.5 isn't all zero, so it counts as a given colour. Over white it leaves
    // half the brightness, 127.
    rectangle->drawInContext(context, {0, 0}, {0, 0, 0, 0.5f});  // the given colour wins
    // The colour given to the shape is still the context's fill colour after the call, so later
    // fills use it unless another is set.
    EXPECT_FLOAT_EQ(context->fillColour.a, 0.5f);
    EXPECT_EQ(rectangle->position, eng::Vec2(1000, 0));
    EXPECT_EQ(context->rotation, 0.0f) << "the shape's rotation was undone by the restore";
    step();
    dumpFrame("ucg_shapes");
    expectProbes({{40, 40, kRed, "polygon at its local coordinates"},
                  {90, 90, kBlack, "outside the triangle"},
                  {10, 5, {127, 127, 127, 255}, "the given black at half alpha, not the shape's green"},
                  {30, 5, kWhite, "the rectangle ends 20 right of its local origin"},
                  {10, 12, kWhite, "and 10 above it"}});
}

TEST_F(DrawingPixels, RoundedRectMaskClipsItsContent) {
    eng::ClipNode* mask = Utils::createRoundedRectMaskNode({100, 60}, 20, 0, 8);
    ASSERT_NE(mask, nullptr);
    // The stencil is the shape that the node clips to, and the rendering below depends on it.
    ASSERT_NE(mask->stencil(), nullptr);
    // The mask then covers x 50 to 150 and y 50 to 110. Its lower-left arc is centred at (70, 70)
    // with radius 20, so (51, 51) is cut off while (58, 58) stays inside.
    mask->setPosition({50, 50});
    // The layer goes under the mask and not straight under the scene, because a clip node limits
    // its own children and nothing else.
    mask->addChild(eng::ColorLayer::create(kWhite));
    scene()->addChild(mask);
    step();
    dumpFrame("rounded_rect_mask");
    expectProbes({{100, 80, kWhite, "centre"},
                  {52, 80, kWhite, "left edge"},
                  {100, 108, kWhite, "top edge"},
                  {51, 51, kBlack, "cut corner"},
                  {148, 108, kBlack, "cut corner"},
                  {58, 58, kWhite, "inside the corner curve"},
                  {160, 80, kBlack, "outside"}});
}

TEST_F(DrawingPixels, ContextRenderedOnceIntoATexture) {
    // Art drawn into a context whose parent is a render target, shown through the target's sprite.
    eng::RenderTarget* target = eng::RenderTarget::create(64, 64, eng::RenderTarget::PixelFormat::RGBA8888,
                                                          eng::RenderTarget::DEPTH24_STENCIL8);
    ASSERT_NE(target, nullptr);
    eng::Node* canvas = eng::Node::create();
    // The canvas has the same size as the target, so the context's coordinates match the texture's
    // pixels.
    canvas->setContentSize({64, 64});
    UCGContext* context = UCGContext::createWithParent(canvas);
    Utils::UCGContextAddEllipseInRect(context, {0, 0, 64, 64});
    Utils::UCGContextClip(context);
    Utils::UCGContextSetFillColorWithColor(context, {1, 1, 0, 1});
    // This covers the lower half of the circle alone. An image that came out upside down would
    // show its yellow above the centre and fail two probes.
    Utils::UCGContextFillRect(context, {0, 0, 64, 32});
    // Clearing to transparent lets the frame's black show through wherever the canvas draws
    // nothing.
    target->beginWithClear(0, 0, 0, 0);
    // The canvas isn't part of the scene, so step() doesn't reach it. It has to be visited by hand
    // between begin and end, while drawing goes to the texture.
    canvas->visit();
    target->end();
    // Centred here, the target covers x 128 to 192 and y 88 to 152. The probe (160, 100) is then
    // local (32, 12), in the filled half, and (131, 91) is local (3, 3), about 41 from the
    // circle's centre and outside its radius of 32.
    target->setPosition({160, 120});  // shown upright, centred here
    scene()->addChild(target);
    step();
    dumpFrame("ucg_render_target");
    expectProbes({{160, 100, {255, 255, 0, 255}, "lower half inside the circle"},
                  {160, 140, kBlack, "upper half not filled"},
                  {131, 91, kBlack, "corner outside the circle"}});
}

}  // namespace
