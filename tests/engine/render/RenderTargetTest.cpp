/*
 * Draws nodes into an offscreen target, shows the result in a scene, runs a frame and probes
 * single screen pixels. Drawing reaches the target only between a begin and its end, so each test
 * records first and shows the target or its texture afterwards. Screen and target both count y
 * upwards from the bottom. A plain sprite of the target's texture comes out upside down, while the
 * target added to the scene as a node stands upright, so expected rows depend on which way a test
 * shows it.
 */
#include "engine/render/RenderTarget.h"

#include <gtest/gtest.h>

#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/render/Renderer.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::Color4B;
using eng::testkit::EngineFixture;

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
const Color4B kBlack{0, 0, 0, 255};

class RenderTargetTest : public EngineFixture {
  protected:
    // A 40 × 40 target holding a red top half and a blue bottom half.
    eng::RenderTarget* redOverBlue() {
        // The layers fill y 20 to 40 and y 0 to 20, so together they cover the target and leave
        // none of the transparent clear colour in view. The caller gets a bare pointer and must
        // hold it in a RefPtr to use it over several frames.
        auto* t = eng::RenderTarget::create(40, 40);
        auto* top = eng::ColorLayer::create(kRed, 40, 20);
        top->setPosition(0, 20);
        auto* bottom = eng::ColorLayer::create(kBlue, 40, 20);
        t->beginWithClear(0, 0, 0, 0);
        top->visit();
        bottom->visit();
        t->end();
        return t;
    }
    // With the anchor at the bottom-left corner, a target pixel's screen x is simply x plus its
    // own offset.
    eng::Sprite* show(eng::Sprite* s, float x, float y) {
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        scene()->addChild(s);
        return s;
    }
};

TEST_F(RenderTargetTest, ClearOrNotAndTransparencyOfANewTarget) {
    scene()->addChild(eng::ColorLayer::create(kWhite));
    auto* fresh = eng::RenderTarget::create(40, 40);
    auto* cleared = eng::RenderTarget::create(40, 40);
    cleared->beginWithClear(0, 1, 0, 1);
    cleared->end();
    auto* kept = eng::RenderTarget::create(40, 40);
    kept->clear(0, 0, 1, 1);
    kept->begin();  // no clear: the blue stays, a red square is added
    auto* square = eng::ColorLayer::create(kRed, 10, 10);
    square->visit();
    kept->end();
    // Each picture is 40 wide and they start 50 apart, so the white background stays visible
    // between them and no probe can read a neighbour.
    show(eng::Sprite::createWithTexture(fresh->texture()), 0, 0);
    show(eng::Sprite::createWithTexture(cleared->texture()), 50, 0);
    show(eng::Sprite::createWithTexture(kept->texture()), 100, 0);
    step();
    EXPECT_TRUE(pixelNear(20, 20, kWhite));  // transparent: the background shows
    EXPECT_TRUE(pixelNear(70, 20, kGreen));
    EXPECT_TRUE(pixelNear(130, 20, kBlue));
    // Upside down when used directly: the square drawn at the bottom shows at the top.
    EXPECT_TRUE(pixelNear(105, 35, kRed));
    // Screen y 5 is target y 35 after the turn, above the 10-high square, so the earlier blue
    // clear must have survived begin().
    EXPECT_TRUE(pixelNear(105, 5, kBlue));
}

TEST_F(RenderTargetTest, DirectTextureIsUpsideDownAndCorrectedByFlipOrNegativeScale) {
    eng::RefPtr<eng::RenderTarget> t = redOverBlue();  // used across frames
    struct Case {
        const char* what;
        bool flipY;
        float scaleY;
        Color4B top, bottom;
    } cases[] = {
        {"direct texture: upside down", false, 1, kBlue, kRed},
        {"flipped", true, 1, kRed, kBlue},
        {"scaled -1 in y (anchored at its centre)", false, -1, kRed, kBlue},
    };
    // The sprite covers y 80 to 120 in each case, so y 110 and y 90 lie in the middle of its upper
    // and lower halves.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        auto* s = eng::Sprite::createWithTexture(t->texture());
        s->setPosition(100, 100);  // centre anchor: covers 80..120
        s->setFlippedY(c.flipY);
        // Scaling by -1 mirrors about the anchor. The default centre anchor keeps the rectangle in
        // place, so the same two probes serve all three cases.
        s->setScaleY(c.scaleY);
        scene()->addChild(s);
        step();
        EXPECT_TRUE(pixelNear(100, 110, c.top));
        EXPECT_TRUE(pixelNear(100, 90, c.bottom));
    }
}

TEST_F(RenderTargetTest, TargetInTheSceneShowsUprightCentredOnItsPositionWhateverItsAnchor) {
    auto* t = redOverBlue();
    // If this anchor counted, the target would cover 100 to 140 and the probe at (125, 100) would
    // hit it. Centred, it ends at 120 and that probe reads the empty background.
    t->setAnchorPoint({0, 0});
    t->setPosition(100, 100);
    scene()->addChild(t);
    step();
    EXPECT_TRUE(pixelNear(100, 110, kRed));
    EXPECT_TRUE(pixelNear(100, 90, kBlue));
    EXPECT_TRUE(pixelNear(85, 115, kRed));
    EXPECT_TRUE(pixelNear(125, 100, kBlack));
    EXPECT_FALSE(t->texture()->hasPremultipliedAlpha());
    EXPECT_EQ(t->sprite()->blendFunc(), eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
}

TEST_F(RenderTargetTest, OnlyWhatIsVisitedBetweenBeginAndEndReachesTheTarget) {
    auto* t = eng::RenderTarget::create(40, 40);
    auto* inside = eng::ColorLayer::create(kRed, 10, 10);
    auto* after = eng::ColorLayer::create(kGreen, 10, 10);
    after->setPosition(20, 0);
    t->beginWithClear(0, 0, 0, 1);
    inside->visit();
    t->end();
    after->visit();  // recorded outside any pass: dropped, shown nowhere
    // Centred here, the target starts at (80, 80). The red square therefore lands on 80 to 90, and
    // the green one, had it been recorded, would show at (105, 85). On screen by itself it would
    // have covered (25, 5).
    t->setPosition(100, 100);
    scene()->addChild(t);
    step();
    EXPECT_TRUE(pixelNear(85, 85, kRed));
    EXPECT_TRUE(pixelNear(105, 85, kBlack));
    EXPECT_TRUE(pixelNear(25, 5, kBlack));
}

TEST_F(RenderTargetTest, NodeTransformAppliesButNotItsAncestors) {
    auto* parent = eng::Node::create();
    // With the parent's offset added, the square would start at (520, 505), far outside the 40 ×
    // 40 target, and the red probe would fail.
    parent->setPosition(500, 500);
    auto* square = eng::ColorLayer::create(kRed, 10, 10);
    square->setPosition(20, 5);
    parent->addChild(square);
    auto* t = eng::RenderTarget::create(40, 40);
    t->beginWithClear(0, 0, 0, 1);
    square->visit();
    t->end();
    show(eng::Sprite::createWithTexture(t->texture()), 0, 0);
    step();
    // Upside down in the direct sprite: (25, 10) lands at (25, 30).
    EXPECT_TRUE(pixelNear(25, 30, kRed));
    EXPECT_TRUE(pixelNear(5, 30, kBlack));
}

TEST_F(RenderTargetTest, SnapshotOfTheSceneEqualsTheScreen) {
    ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("quads.png"), 4, 4, kRed, kGreen, kBlue, kWhite));
    auto* picture = eng::Sprite::create("quads.png");
    picture->setPosition(160, 120);
    picture->setContentSize({100, 80});
    picture->setRotation(30);
    scene()->addChild(picture);
    auto* veil = eng::VectorNode::create();
    veil->drawDot({60, 60}, 30, {1, 1, 0, 0.5f});
    scene()->addChild(veil);
    step();
    // The probes take in the rotated picture, the half-transparent dot (centre and an off-centre
    // point about 18 from it, inside the radius of 30) and two spots of bare background.
    const int probes[][2] = {{160, 120}, {130, 140}, {190, 100}, {60, 60}, {75, 70}, {10, 230}, {300, 10}};
    std::vector<Color4B> screen;
    // The screen has to be read before the scene is replaced, because the next step draws a new
    // frame.
    for (const auto& p : probes) screen.push_back(pixel(p[0], p[1]));

    eng::RefPtr<eng::Sprite> shot = eng::RenderTarget::snapshot(scene());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->blendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
    auto* other = eng::Scene::create();
    // No position, anchor or flip is set, so the sprite must come back from snapshot() ready to
    // cover the screen the right way up.
    other->addChild(shot.get());
    director()->replaceScene(other);
    step();
    dumpFrame("render_target_snapshot");
    for (size_t i = 0; i < screen.size(); ++i) {
        EXPECT_TRUE(pixelNear(probes[i][0], probes[i][1], screen[i], 3)) << i;
    }
}

}  // namespace
