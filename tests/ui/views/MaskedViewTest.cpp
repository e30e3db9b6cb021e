/*
 * Checks the outline, clipping, border and fill of masked and coloured views, first as numbers and
 * then as pixels. The path tests call the outline builder directly and compare points, with no
 * fixture. The pixel tests put a view in the scene, give it a shape, draw a frame with `step` and
 * probe chosen points, so a change shows only after another `step`. Views are removed at the end
 * of each table case, since one left behind would still be drawn under the next case's probes. The
 * gallery at the end puts fills and a padded scroll list together in one picture.
 */
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/PolygonSprite.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::Rect;
using eng::Vec2;

// Also what a probe reads where nothing was drawn, so black in the tests below means clipped away
// or outside the view.
const Color4B kBlack{0, 0, 0, 255};
const Color4B kRed{255, 0, 0, 255};
const Color4B kWhite{255, 255, 255, 255};
const Color4B kBlue{0, 0, 255, 255};

// The tolerance is absolute because arc points come out of sines and cosines, and some expected
// coordinates are 0, where a relative tolerance would allow almost nothing.
void expectPoint(const Vec2& actual, const Vec2& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

float distance(const Vec2& a, const Vec2& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Each corner gives nine points, both ends of its arc included, so 4 * 9 = 36 and the arc of
// corner c starts at index 9c. Corners run counter-clockwise from the bottom left.
TEST(RoundedPath, AllCornersGiveFourQuarterCircles) {
    const std::vector<Vec2> path = MaskedView::roundedPath(Rect(0, 0, 100, 50), 10, MaskedView::AllCorners);
    // An ASSERT, because the fixed indexes below would read past the end of a shorter path.
    ASSERT_EQ(path.size(), 36u);
    expectPoint(path[0], Vec2(0, 10), "bottom-left arc start");
    expectPoint(path[8], Vec2(10, 0), "bottom-left arc end");
    expectPoint(path[9], Vec2(90, 0), "bottom-right arc start");
    expectPoint(path[17], Vec2(100, 10), "bottom-right arc end");
    expectPoint(path[18], Vec2(100, 40), "top-right arc start");
    expectPoint(path[26], Vec2(90, 50), "top-right arc end");
    expectPoint(path[27], Vec2(10, 50), "top-left arc start");
    expectPoint(path[35], Vec2(0, 40), "top-left arc end");
    // In the order of the path; each centre lies 10 in from both sides of its corner, and all nine
    // points must be one radius from it.
    const Vec2 centres[4] = {{10, 10}, {90, 10}, {90, 40}, {10, 40}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(distance(path[corner * 9 + i], centres[corner]), 10, 1e-3);
    // The arcs turn counter-clockwise 11.25 degrees a step: the middle point of the first arc.
    expectPoint(path[4],
                Vec2(10 - 10 * std::cos(0.25f * 3.14159265f), 10 - 10 * std::sin(0.25f * 3.14159265f)),
                "bottom-left arc middle");
}

// A corner outside the mask gives a single point, so one rounded corner makes 9 + 3 = 12. Its arc
// starts after one point for each square corner before it: index 2 for the top right.
TEST(RoundedPath, OnlyTheMaskedCornersAreRounded) {
    struct Case {
        const char* what;
        unsigned mask;
        size_t count;
        size_t arcStart;  // index of the rounded corner's first point
        Vec2 arcFirst, arcLast;
    };
    const Rect r(0, 0, 100, 50);
    const Case cases[] = {
        {"bottom-left", MaskedView::BottomLeft, 12, 0, {0, 10}, {10, 0}},
        {"bottom-right", MaskedView::BottomRight, 12, 1, {90, 0}, {100, 10}},
        {"top-right", MaskedView::TopRight, 12, 2, {100, 40}, {90, 50}},
        {"top-left", MaskedView::TopLeft, 12, 3, {10, 50}, {0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Vec2> path = MaskedView::roundedPath(r, 10, c.mask);
        ASSERT_EQ(path.size(), c.count);
        expectPoint(path[c.arcStart], c.arcFirst, "arc start");
        expectPoint(path[c.arcStart + 8], c.arcLast, "arc end");
    }
    // An empty mask ignores the radius and leaves the plain rectangle, one point a corner.
    const std::vector<Vec2> square = MaskedView::roundedPath(r, 10, 0);
    ASSERT_EQ(square.size(), 4u);
    expectPoint(square[0], Vec2(0, 0), "P0");
    expectPoint(square[2], Vec2(100, 50), "P2");
    // 16 wins over the other bits.
    EXPECT_EQ(MaskedView::roundedPath(r, 10, 16 | MaskedView::TopLeft).size(), 36u);
    // A radius of 0 gives nine copies of each corner, never a division by zero.
    const std::vector<Vec2> flat = MaskedView::roundedPath(r, 0, MaskedView::AllCorners);
    ASSERT_EQ(flat.size(), 36u);
    for (const Vec2& p : flat) EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
    // Index 10 is the second of the nine points of corner 1, the bottom right.
    expectPoint(flat[10], Vec2(100, 0), "bottom-right corner copy");
}

// A 200 x 100 view whose frame's top-left corner is at (60, 200): it covers x 60..260, y 100..200.
class MaskedViewPixels : public eng::testkit::EngineFixture {
  protected:
    // The fill goes into the masked node, the part that gets clipped, and covers the whole frame,
    // so the shape alone decides which pixels show it.
    MaskedView* addView(const Color4B& fill) {
        MaskedView* view = MaskedView::create();
        view->setFrame(kFrame);
        auto* content = eng::ColorLayer::create(fill, 200, 100);
        view->getMaskedNode()->addChild(content);
        scene()->addChild(view);
        return view;
    }
    const Rect kFrame{60, 200, 200, 100};
};

TEST_F(MaskedViewPixels, ShapesClipTheirContent) {
    struct Probe {
        int x, y;
        Color4B expected;
    };
    struct Case {
        const char* what;
        const char* png;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*shape)(MaskedView*, const Rect&);
        std::vector<Probe> probes;
    };
    // Probes sit on both sides of each outline. With radius 30 the bottom-left arc is centred at
    // (90, 130): (62, 102) is about 39.6 away and must be black, while (75, 115) is about 21.2
    // away and must be red. A radius of 49.9 is just under half the height of 100, so on this wide
    // frame the two arcs at each end nearly meet and the long edges stay straight.
    const Case cases[] = {
        {"rectangle",
         "masked_view_rect",
         [](MaskedView* v, const Rect& f) { v->rect(f); },
         {{61, 101, kRed}, {258, 198, kRed}, {160, 150, kRed}, {58, 150, kBlack}, {160, 202, kBlack}}},
        {"rounded corners",
         "masked_view_rounded",
         [](MaskedView* v, const Rect& f) { v->round(f, 30, MaskedView::AllCorners); },
         {{62, 102, kBlack},
          {257, 102, kBlack},
          {257, 197, kBlack},
          {62, 197, kBlack},
          {75, 115, kRed},
          {61, 150, kRed},
          {160, 101, kRed},
          {160, 150, kRed}}},
        {"top-left corner only",
         "masked_view_top_left",
         [](MaskedView* v, const Rect& f) { v->round(f, 30, MaskedView::TopLeft); },
         {{62, 197, kBlack}, {62, 102, kRed}, {257, 102, kRed}, {257, 197, kRed}}},
        {"circle of half the width from 0.499 of the height",
         "masked_view_circle",
         [](MaskedView* v, const Rect& f) { v->round(f, 0.499f * 100, MaskedView::AllCorners); },
         {{62, 102, kBlack}, {160, 101, kRed}, {62, 150, kRed}, {160, 198, kRed}, {257, 104, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MaskedView* view = addView(kRed);
        c.shape(view, kFrame);
        step();
        for (const Probe& p : c.probes) EXPECT_TRUE(pixelNear(p.x, p.y, p.expected)) << p.x << ", " << p.y;
        dumpFrame(c.png);
        // The next case probes for black in the same place, which this view's red would spoil.
        view->removeFromParent();
    }
}

// The probes bracket the band without fixing its exact inner edge: 2 inside the outline is border,
// 7 inside is content again.
TEST_F(MaskedViewPixels, BorderIsABandInsideTheOutline) {
    MaskedView* view = addView(kBlue);
    view->round(kFrame, 20, MaskedView::AllCorners);
    view->addBorder(4, eng::Color4F(1, 1, 1, 1));
    ASSERT_NE(view->borderSprite, nullptr);
    step();
    dumpFrame("masked_view_border");
    EXPECT_TRUE(pixelNear(160, 198, kWhite));  // 2 inside the top edge
    EXPECT_TRUE(pixelNear(160, 193, kBlue));   // 7 inside
    EXPECT_TRUE(pixelNear(61, 150, kWhite));
    EXPECT_TRUE(pixelNear(66, 150, kBlue));
    EXPECT_TRUE(pixelNear(160, 202, kBlack));  // the outer half is clipped away
    EXPECT_TRUE(pixelNear(62, 102, kBlack));

    // Kept only to compare addresses; it is not followed after the second `addBorder`, which puts
    // another sprite in its place.
    eng::Node* first = view->borderSprite;
    view->addBorder(2, eng::Color4F(1, 1, 1, 1));
    EXPECT_NE(view->borderSprite, nullptr);
    EXPECT_NE(first, view->borderSprite);
    size_t borders = 0;
    // Counting the current border among the children, together with the total of two, shows that
    // the replaced border has left the view and does not pile up.
    for (eng::Node* child : view->children()) borders += child == view->borderSprite ? 1 : 0;
    EXPECT_EQ(borders, 1u);
    EXPECT_EQ(view->children().size(), 2u);  // the masked node and one border
    view->clearBorder();
    EXPECT_EQ(view->borderSprite, nullptr);
    // The picture must be drawn again before the pixel that was white can show the content.
    step();
    EXPECT_TRUE(pixelNear(160, 198, kBlue));
}

// The border is drawn as a frame around the empty middle of its picture: the pixels are those of
// the whole picture drawn as one rectangle (its path before), for square, rounded and wide bands;
// a view too small for a middle keeps the rectangle.
TEST_F(MaskedViewPixels, TheBorderFramedAroundItsEmptyMiddleGivesThePixelsOfTheWholePicture) {
    struct Case {
        const char* what;
        Rect frame;
        float radius, width;
        bool framed;
    };
    // Corners of radius 12 in a 40 x 30 frame leave only 16 x 6 between them, against 140 x 40 for
    // radius 30 in the large frame.
    const Case cases[] = {
        {"square corners", kFrame, 0, 2, true},
        {"rounded", kFrame, 20, 4, true},
        {"wide band, large radius", kFrame, 30, 6, true},
        {"too small for a middle", Rect(60, 200, 40, 30), 12, 4, false},
    };
    // Draws first, then reads the whole frame back at four bytes a pixel, so each call captures
    // the state set just before it.
    auto frame = [&] {
        std::vector<uint8_t> pixels(static_cast<size_t>(frameWidth() * frameHeight() * 4));
        step();
        glReadPixels(0, 0, frameWidth(), frameHeight(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MaskedView* view = addView(kBlue);
        // Replaces the frame given by `addView`. The content keeps its 200 x 100 and still covers
        // the small frame, with the excess clipped.
        view->setFrame(c.frame);
        view->round(c.frame, c.radius, MaskedView::AllCorners);
        // Taken before there is a border. Without it, a border that drew nothing would pass, as
        // the two later frames would match each other.
        const std::vector<uint8_t> bare = frame();
        view->addBorder(c.width, eng::Color4F(1, 1, 1, 1));
        auto* border = dynamic_cast<eng::PolygonSprite*>(view->borderSprite);
        ASSERT_NE(border, nullptr);
        // Also guards the comparison: if a large border had no polygon, clearing it would change
        // nothing and the frames would match without testing the framing.
        EXPECT_EQ(border->hasPolygon(), c.framed);
        const std::vector<uint8_t> framed = frame();
        // Goes back to drawing the picture as one rectangle while everything else in the view
        // stays the same.
        border->clearPolygon();
        const std::vector<uint8_t> whole = frame();
        // Counts pixels and not bytes, so a failure tells how much of the frame is off.
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); i += 4)
            differ += std::memcmp(&whole[i], &framed[i], 4) != 0 ? 1 : 0;
        EXPECT_EQ(differ, 0u);
        EXPECT_NE(whole, bare);  // the border shows
        view->removeFromParent();
    }
}

TEST_F(MaskedViewPixels, BackgroundFillFollowsRoundAndRadius) {
    struct Case {
        const char* what;
        bool round;
        float radius;
        size_t triangles;
        Color4B corner;  // 2 points inside the bottom-left corner
    };
    // A convex outline of n points splits into n - 2 triangles: 4 points give 2, and the 36 of a
    // rounded path give 34. The limit is exclusive, so 0.1 is still plain and 0.11 is rounded,
    // though too slightly to uncover the probe. `round` works with a radius of 0.
    const Case cases[] = {
        {"plain rectangle at 0.1", false, 0.1f, 2, kRed},
        {"rounded above 0.1", false, 0.11f, 34, kRed},
        {"rounded 30", false, 30, 34, kBlack},
        {"circle", true, 0, 32, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackgroundColorView* view = BackgroundColorView::create();
        ASSERT_NE(view, nullptr);
        // A new view has a fully transparent fill until a colour is set.
        EXPECT_EQ(view->fillColor.a, 0.0f);
        view->fillColor = eng::Color4F(1, 0, 0, 1);
        view->round = c.round;
        view->cornerRadius = c.radius;
        view->setFrame(kFrame);
        scene()->addChild(view);
        // Read before any frame is drawn, so the shape must already be built once the view has its
        // frame and is in the scene.
        EXPECT_EQ(view->triangleCount(), c.triangles);
        step();
        EXPECT_TRUE(pixelNear(62, 102, c.corner));
        EXPECT_TRUE(pixelNear(160, 150, kRed));
        view->removeFromParent();
    }
}

}  // namespace

#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"

namespace {

// The gallery a person looks at: the three fills, and a padded scroll list of rounded rows whose
// first row starts right under the top padding.
TEST_F(MaskedViewPixels, ContainersGalleryPng) {
    // On 8 bits the first fill is 229.5, 76.5, 51, which is why the probes below allow a
    // difference of 3.
    const Color4F fills[3] = {{0.9f, 0.3f, 0.2f, 1}, {0.2f, 0.7f, 0.3f, 1}, {0.2f, 0.4f, 0.9f, 1}};
    for (int i = 0; i < 3; ++i) {
        BackgroundColorView* view = BackgroundColorView::create();
        view->fillColor = fills[i];
        // The three fills are a plain rectangle, a rounded one and a round one, in that order.
        view->round = i == 2;
        view->cornerRadius = i == 1 ? 15 : 0;
        view->setFrame(Rect(10 + i * 60.0f, 230, 50, 50));
        scene()->addChild(view);
    }
    auto* container = ScrollViewContainerWithBottomPadding::create();
    container->setContentSize(eng::Size(120, 220));
    // This is the container's top-left corner on screen: it covers x 195..315 and y 10..230.
    container->setPosition(Vec2(195, 230));
    scene()->addChild(container);
    for (int row = 0; row < 6; ++row) {
        BackgroundColorView* cell = BackgroundColorView::create();
        cell->fillColor = fills[row % 3];
        cell->cornerRadius = 8;
        // Measured up from the bottom of a content 240 high, the height set below, so row 0
        // touches its top. Rows are 40 apart and 34 tall, which leaves gaps of 6.
        cell->setFrame(Rect(5, 240 - row * 40.0f, 110, 34));
        container->contentWidget->addChild(cell);
    }
    // The visible height becomes 220 - 20 = 200 and the inner height 240 + 10 = 250, so the list
    // is longer than its window and must be clipped.
    container->updateTopPadding(20);
    container->updateBottomPadding(10);
    container->updateContentHeight(240);
    step();
    dumpFrame("containers");
    EXPECT_TRUE(pixelNear(35, 205, Color4B(229, 76, 51, 255), 3));  // the plain rectangle
    // The scroll view hangs from the container's top: the first row's top edge is at y 230.
    EXPECT_TRUE(pixelNear(255, 228, Color4B(229, 76, 51, 255), 3));
    // Just above the first row, where nothing of the list may show.
    EXPECT_TRUE(pixelNear(255, 232, kBlack));
    // It stops 20 short of the container's bottom edge (y 10): the sixth row, at y 30 and below,
    // is clipped away.
    EXPECT_TRUE(pixelNear(255, 38, Color4B(51, 178, 76, 255), 3));
    // The sixth row would cover this point, as its top is at 230 - 5 * 40 = 30; black proves the
    // clip. The probe at y 38 falls in the fifth row, 36..70, in the second fill.
    EXPECT_TRUE(pixelNear(255, 25, kBlack));
}

}  // namespace
