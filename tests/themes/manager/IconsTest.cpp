/*
 * Checks the icon drawing of ThemeManager in two ways: by the points starPoints computes, and by
 * pixels read back after drawing into a 320 by 240 frame. The Icons fixture sets up a canvas node
 * and a context with a red fill, a test draws into that context, and step() has to run before
 * pixels are read. Projectiles adds a temporary resource folder, so picture sizes are chosen by
 * each test. Probe pixels lie a little inside or outside the expected edges to keep clear of edge
 * rounding.
 */
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "themes/manager/ThemeManager.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <memory>

namespace {

// The expected coordinates are written with three decimals, so the tolerance of 0.002 covers their
// rounding.
void expectPoint(const eng::Vec2& actual, float x, float y) {
    EXPECT_NEAR(actual.x, x, 2e-3f);
    EXPECT_NEAR(actual.y, y, 2e-3f);
}

TEST(StarPoints, FivePointedStarTipsAndInnerPoints) {
    const auto pointed = ThemeManager::starPoints(eng::Vec2(0, 0), 10.0f, 5, false);
    // Tips and inner points alternate, tips at the even positions, giving 2 × 5 entries.
    ASSERT_EQ(pointed.size(), 10u);
    expectPoint(pointed[0], 0.0f, -10.0f);
    // The inner radius is 0.52 of the outer one. Half a tip's turn is 36°, so the point is (-5.2 ×
    // sin 36°, -5.2 × cos 36°), about (-3.056, -4.207).
    expectPoint(pointed[1], -3.056f, -4.207f);
    EXPECT_NEAR(std::hypot(pointed[1].x, pointed[1].y), 5.2f, 1e-4f);
    // Each next tip turned by −72° about the centre.
    expectPoint(pointed[2], -10.0f * std::sin(2 * 3.14159265f / 5), -10.0f * std::cos(2 * 3.14159265f / 5));

    const auto rounded = ThemeManager::starPoints(eng::Vec2(0, 0), 10.0f, 5, true);
    // Rounding replaces each tip by five points and keeps the one inner point after it, so there
    // are 6 × 5 entries and the first inner point moves from position 1 to 5.
    ASSERT_EQ(rounded.size(), 30u);
    expectPoint(rounded[0], 1.375f, -7.393f);
    expectPoint(rounded[1], 1.032f, -7.737f);
    // The middle of the rounded tip lies at 8.081 instead of 10, so a rounded star reaches only
    // about 81% of its radius. The points on either side mirror each other in x.
    expectPoint(rounded[2], 0.0f, -8.081f);
    expectPoint(rounded[3], -1.032f, -7.737f);
    expectPoint(rounded[4], -1.375f, -7.393f);
    expectPoint(rounded[5], -3.056f, -4.207f);

    EXPECT_TRUE(ThemeManager::starPoints(eng::Vec2(0, 0), 10.0f, 0, true).empty());
}

class Icons : public eng::testkit::EngineFixture {
  protected:
    Icons() : EngineFixture(320, 240) {}

    // The base SetUp runs first because scene() is used straight after it. The canvas gets the
    // full frame size, and the red fill is what filled() looks for.
    void SetUp() override {
        EngineFixture::SetUp();
        eng::Node* canvas = eng::Node::create();
        canvas->setContentSize(eng::Size(320, 240));
        scene()->addChild(canvas);
        context_ = Utils::UCGContext::createWithParent(canvas);
        Utils::UCGContextSetFillColorWithColor(context_, red_);
    }

    ::testing::AssertionResult filled(int x, int y) { return pixelNear(x, y, {255, 0, 0, 255}); }
    ::testing::AssertionResult empty(int x, int y) { return pixelNear(x, y, {0, 0, 0, 255}); }

    // Created in SetUp and not deleted by the fixture.
    Utils::UCGContext* context_ = nullptr;
    const eng::Color4F red_{1, 0, 0, 1};
};

TEST_F(Icons, FilledStarAndNoStarForNoPoints) {
    // Zero points must add no triangles at all. The count is read before any other drawing because
    // the context accumulates triangles.
    ThemeManager::drawStarInContext(context_, eng::Vec2(160, 120), 10.0f, 0, true, false);
    EXPECT_EQ(context_->triangleCount(), 0u);
    ThemeManager::drawStarInContext(context_, eng::Vec2(160, 120), 100.0f, 5, false, false);
    // Ten triangles, the same number as the outline points of a sharp five-pointed star.
    EXPECT_EQ(context_->triangleCount(), 10u);
    step();
    dumpFrame("icon_star");
    EXPECT_TRUE(filled(160, 120));
    EXPECT_TRUE(filled(160, 30));
    EXPECT_TRUE(filled(160, 70));
    // Between two tips, beyond the inner radius.
    const float between = -3.14159265f / 5;
    // Works out to pixel (207, 55), which is 80 from the centre in the direction of an inner
    // corner. The star ends at 52 there, while its tips reach 100.
    EXPECT_TRUE(empty(static_cast<int>(160 - 80 * std::sin(between)),
                      static_cast<int>(120 - 80 * std::cos(between))));
}

TEST_F(Icons, FivePointFormFillsTheSameStar) {
    ThemeManager::drawStarInContext(context_, eng::Vec2(160, 120), 100.0f, 5, true);
    step();
    EXPECT_TRUE(filled(160, 120));
    // This pixel is 90 from the centre. A rounded tip would end near 81, so the short form has to
    // draw sharp tips even though true is passed.
    EXPECT_TRUE(filled(160, 30));
    const float between = -3.14159265f / 5;
    EXPECT_TRUE(empty(static_cast<int>(160 - 80 * std::sin(between)),
                      static_cast<int>(120 - 80 * std::cos(between))));
}

TEST_F(Icons, OutlinedStarUsesTheStrokeColourAndWidth) {
    Utils::UCGContextSetStrokeColorWithColor(context_, {0, 1, 0, 1});
    Utils::UCGContextSetLineWidth(context_, 4.0f);
    ThemeManager::drawStarInContext(context_, eng::Vec2(160, 120), 100.0f, 5, true, true);
    step();
    // The centre staying black shows that the outline is stroked without the red fill.
    EXPECT_TRUE(empty(160, 120));
    // On the outline: the first inner point lies at 52 of the radius.
    const eng::Vec2 inner = ThemeManager::starPoints(eng::Vec2(160, 120), 100.0f, 5, true)[5];
    // Truncation gives pixel (129, 77). The line reaches 2 to each side of the outline, which
    // leaves room for the dropped fractions.
    EXPECT_TRUE(pixelNear(static_cast<int>(inner.x), static_cast<int>(inner.y), {0, 255, 0, 255}));
}

TEST_F(Icons, SkipIconTriangleAndBar) {
    ThemeManager::drawSkipIconInContext(context_, eng::Rect(100, 100, 50, 20));
    step();
    // Triangle (100, 100), (100, 120), (140, 110); bar (140, 100, 10, 20).
    EXPECT_TRUE(filled(102, 110));
    EXPECT_TRUE(filled(130, 110));
    // At x 130 the triangle has narrowed to 10 × (140 - 130) / 40 = 2.5 on each side of y 110, so
    // y 104 is already outside, while y 110 is inside.
    EXPECT_TRUE(empty(130, 104));
    EXPECT_TRUE(filled(145, 101));
    EXPECT_TRUE(filled(145, 118));
    EXPECT_TRUE(empty(152, 110));
}

TEST_F(Icons, CrownSpikesAtTheTopOrInTheMiddle) {
    struct Case {
        float x;
        bool atTop;
        float spikes;  // yb
    };
    // The two rectangles differ only in x, spanning 10 to 110 and 170 to 270, so both crowns fit
    // in one frame without touching. The expected heights agree with a crown 50 tall in a
    // rectangle 80 tall: 60 + 30 = 90 at the top and 60 + 15 = 75 in the middle.
    const Case cases[] = {{10.0f, true, 90.0f}, {170.0f, false, 75.0f}};
    for (const Case& c : cases) {
        ThemeManager::drawSpecialCompleteLevelInContext(context_, eng::Rect(c.x, 60, 100, 80), c.atTop);
    }
    step();
    dumpFrame("icon_crowns");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.atTop ? "at top" : "middle");
        const int x = static_cast<int>(c.x);
        const int yb = static_cast<int>(c.spikes);
        // Middle spike tip, the band down to yb − 50, nothing above the tips.
        EXPECT_TRUE(filled(x + 50, yb - 4));
        EXPECT_TRUE(empty(x + 50, yb + 3));
        EXPECT_TRUE(filled(x + 50, yb - 45));
        EXPECT_TRUE(empty(x + 50, yb - 53));
        EXPECT_TRUE(filled(x + 1, yb - 2));
        EXPECT_TRUE(filled(x + 98, yb - 2));
        // Valleys between the spikes reach down to 0.4 of the half width below the tips.
        EXPECT_TRUE(empty(x + 25, yb - 5));
    }
}

TEST_F(Icons, OutlinedCircleUsesLineWidthAndStrokeColour) {
    Utils::UCGContextSetStrokeColorWithColor(context_, {0, 0, 1, 1});
    Utils::UCGContextSetLineWidth(context_, 6.0f);
    // The last argument picks filled or outlined. The outlined circle takes the blue stroke, and
    // the filled one ignores it and uses the context's red fill.
    ThemeManager::drawCirleOfRadius(40.0f, eng::Vec2(160, 120), context_, false);
    ThemeManager::drawCirleOfRadius(10.0f, eng::Vec2(60, 60), context_, true);
    step();
    EXPECT_TRUE(pixelNear(200, 120, {0, 0, 255, 255}));
    EXPECT_TRUE(empty(160, 120));
    EXPECT_TRUE(filled(60, 60));
    EXPECT_TRUE(filled(60, 68));
    EXPECT_TRUE(empty(60, 73));
}

// The projectile pictures are the test's own: its folder is the resource root, so the game's
// pictures of the same names stay out of it.
class Projectiles : public Icons {
  protected:
    void SetUp() override {
        Icons::SetUp();
        ::mkdir(tempPath("Misc").c_str(), 0755);
        root_ = std::make_unique<eng::testkit::ScopedResourceRoot>(tempDir());
    }
    void TearDown() override {
        // Undoes SetUp in reverse, so the resource root is released while the engine fixture is
        // still up.
        root_.reset();
        Icons::TearDown();
    }
    std::unique_ptr<eng::testkit::ScopedResourceRoot> root_;
};

TEST_F(Projectiles, SizesFollowTheHeight) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("Misc/shuriken.png"), 60, 40, {255, 255, 255, 255}));
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("Misc/bullet.png"), 10, 20, {255, 255, 255, 255}));
    // The width follows from the picture's proportions: 60 × 30 / 40 = 45 for the shuriken and 10
    // × 30 / 20 = 15 for the bullet.
    EXPECT_EQ(ThemeManager::shurikenSizeForHeight(30.0f), eng::Size(45.0f, 30.0f));
    EXPECT_EQ(ThemeManager::bulletSizeForHeight(30.0f), eng::Size(15.0f, 30.0f));
    // Cleared so that the count below sees only what the missing grenade picture logs. Without a
    // picture the size is zero and the path is logged once.
    logs().clear();
    EXPECT_EQ(ThemeManager::grenadeSizeForHeight(30.0f), eng::Size());
    EXPECT_EQ(logs().count("Misc/grenade.png"), 1u);
}

TEST_F(Projectiles, PictureOverItsStrokeCentredAndTinted) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("Misc/grenade.png"), 20, 40, {255, 255, 255, 255}));
    ASSERT_TRUE(
        eng::testkit::writeSolidPng(tempPath("Misc/grenade_stroke.png"), 24, 44, {255, 255, 255, 255}));
    ThemeManager::drawGrenadeInContext(context_, 60.0f, eng::Rect(100, 100, 100, 100), {0, 1, 0, 0.2f},
                                       {0, 0, 1, 1});
    std::vector<eng::Sprite*> drawn;
    for (eng::Node* child : context_->getDrawable()->children()) {
        // The drawable may hold children that are not sprites. Only sprites are collected, in
        // child order, which the checks below take as the drawing order.
        if (auto* sprite = dynamic_cast<eng::Sprite*>(child)) drawn.push_back(sprite);
    }
    ASSERT_EQ(drawn.size(), 2u);
    // The stroke picture first, both 30 × 60 centred in the rectangle (image y down from the top).
    EXPECT_EQ(drawn[0]->color(), eng::Color3B(0, 0, 255));
    EXPECT_EQ(drawn[1]->color(), eng::Color3B(0, 255, 0));
    for (eng::Sprite* sprite : drawn) {
        // The stroke picture is 24 by 44 and would be about 32.7 wide at height 60 on its own. It
        // gets the main picture's size instead, 20 × 60 / 40 = 30 by 60.
        EXPECT_EQ(sprite->contentSize(), eng::Size(30, 60));
        // The rectangle's centre is 150 down from the top, while node positions count up from the
        // bottom, hence 240 - 150 = 90.
        EXPECT_EQ(sprite->position(), eng::Vec2(150, 240 - 150));
        EXPECT_EQ(sprite->blendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
    }
    step();
    dumpFrame("icon_grenade");
    // Fully green although the colour was given an alpha of 0.2, so only its red, green and blue
    // tint the picture; otherwise the blue beneath would show through.
    EXPECT_TRUE(pixelNear(150, 90, {0, 255, 0, 255}));
}

}  // namespace
