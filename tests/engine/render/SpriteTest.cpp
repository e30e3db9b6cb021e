/*
 * Draws sprites from small generated pictures and compares probed pixels with colours worked out
 * by hand, covering tint, blending, stretching, flipping, wrapping, batching and draw order. The
 * pictures are written before each test, then loaded by name through the texture cache, placed in
 * the scene and drawn by step(). Screen y grows upwards while picture rows and source rectangles
 * count from the top, so the picture's first row appears at the higher y. Tests that loop over
 * cases empty the scene first, so one case cannot show through in the next.
 */
#include "engine/draw2d/Sprite.h"

#include <gtest/gtest.h>

#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/SpriteBatch.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using eng::Color4B;
using eng::testkit::EngineFixture;

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
// What a probe reads where nothing has been drawn.
const Color4B kBlack{0, 0, 0, 255};

class SpriteTest : public EngineFixture {
  protected:
    // A fatal assertion here makes the test framework skip the test body, so no test runs with a
    // picture missing.
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("white.png"), 4, 4, kWhite));
        // Top-left red, top-right green, bottom-left blue, bottom-right white.
        ASSERT_TRUE(
            eng::testkit::writeQuadrantsPng(tempPath("quads.png"), 4, 4, kRed, kGreen, kBlue, kWhite));
    }
    // A sprite of `file` with its bottom-left corner at (x, y), stretched to size × size.
    eng::Sprite* place(eng::Sprite* s, float x, float y, float size) {
        s->setAnchorPoint({0, 0});
        s->setPosition(x, y);
        s->setContentSize({size, size});
        scene()->addChild(s);
        return s;
    }
};

TEST_F(SpriteTest, TintAndOpacityMultiplyAWhiteTexture) {
    // Over black, each channel is tint × opacity / 255. In the last row 255 × 51 / 255 gives 51
    // for red and blue, and green stays 0.
    struct Case {
        eng::Color3B tint;
        uint8_t opacity;
        Color4B expected;  // over black
    } cases[] = {
        {{255, 255, 255}, 255, kWhite},
        {{127, 255, 0}, 255, {127, 255, 0, 255}},  // 0.5 given as 127 by the caller
        {{255, 255, 255}, 127, {127, 127, 127, 255}},
        {{255, 0, 255}, 51, {51, 0, 51, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.tint.r) << "/" << int(c.opacity));
        scene()->removeAllChildren();
        auto* s = place(eng::Sprite::create("white.png"), 10, 10, 40);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        step();
        EXPECT_TRUE(pixelNear(30, 30, c.expected));
    }
}

TEST_F(SpriteTest, PremultipliedAndStraightBlendOverAKnownBackground) {
    // Half-transparent red, premultiplied at load to (128, 0, 0, 128), over white.
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("half.png"), 4, 4, {255, 0, 0, 128}));
    // Alpha 128 lets 127 of the white through. The premultiplied blend adds the stored red as it
    // is: 128 + 127 = 255. The straight blend multiplies by alpha a second time, so red drops to
    // about 64 and the sum is 191. Green and blue are 127 both ways, since the picture has none.
    struct Case {
        const char* what;
        bool setStraight;
        Color4B expected;
    } cases[] = {
        {"default premultiplied blend: the picture's own colour", false, {255, 127, 127, 255}},
        {"straight blend on premultiplied data darkens", true, {191, 127, 127, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        scene()->addChild(eng::ColorLayer::create(kWhite));
        auto* s = place(eng::Sprite::create("half.png"), 10, 10, 40);
        EXPECT_TRUE(s->texture()->hasPremultipliedAlpha());
        EXPECT_EQ(s->blendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
        if (c.setStraight) s->setBlendFunc(eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
        step();
        EXPECT_TRUE(pixelNear(30, 30, c.expected));
    }
}

TEST_F(SpriteTest, ContentSizeStretchesAndTheSourceRectCountsFromTheTopLeft) {
    place(eng::Sprite::create("quads.png"), 0, 0, 80);  // 4 px picture over 80 points
    // The right half of the top row: green only, stretched over 40 points.
    place(eng::Sprite::create("quads.png", eng::Rect(2, 0, 2, 2)), 100, 0, 40);
    step();
    dumpFrame("sprite_stretch_rect");
    // Each quarter covers 40 points, so the four probes sit at the quarter centres, well away from
    // the filtered seams.
    EXPECT_TRUE(pixelNear(20, 60, kRed));
    EXPECT_TRUE(pixelNear(60, 60, kGreen));
    EXPECT_TRUE(pixelNear(20, 20, kBlue));
    EXPECT_TRUE(pixelNear(60, 20, kWhite));
    // (Away from its edges: linear filtering blends in the neighbouring texels there.)
    EXPECT_TRUE(pixelNear(120, 20, kGreen));
    EXPECT_TRUE(pixelNear(112, 28, kGreen));
    // Left unstretched, a sprite takes the size of its source rectangle, 2 × 2, and not that of
    // the whole 4 × 4 picture.
    auto* rectSprite = eng::Sprite::create("quads.png", eng::Rect(2, 0, 2, 2));
    EXPECT_EQ(rectSprite->contentSize(), eng::Size(2, 2));
}

TEST_F(SpriteTest, FlipMirrorsInPlaceWhileNegativeScaleMirrorsAboutTheAnchor) {
    // Sprite of 40 points, anchor bottom-left at (100, 100). Probes: top-left and top-right
    // quarter of the sprite's own rectangle, and the same rectangle mirrored left / down.
    struct Case {
        const char* what;
        bool flipX, flipY;
        float scaleX, scaleY;
        int x, y;
        Color4B expected;
    } cases[] = {
        {"plain top-left", false, false, 1, 1, 110, 130, kRed},
        {"flipped x: top-left shows green", true, false, 1, 1, 110, 130, kGreen},
        {"flipped y: top-left shows blue", false, true, 1, 1, 110, 130, kBlue},
        {"flipped both", true, true, 1, 1, 110, 130, kWhite},
        {"scale x -1: drawn left of the anchor, red nearest it", false, false, -1, 1, 90, 130, kRed},
        {"scale x -1: green on the far left", false, false, -1, 1, 70, 130, kGreen},
        {"scale x -1: nothing where it was", false, false, -1, 1, 110, 130, kBlack},
        {"scale y -1: below the anchor, red at the top", false, false, 1, -1, 110, 90, kBlue},
        {"scale y -1: red at the far bottom", false, false, 1, -1, 110, 70, kRed},
    };
    // Mirroring about the anchor at x = 100 sends a point at 110 to 90 and one at 130 to 70. With
    // scale x -1 the sprite therefore covers 60 to 100, red stays next to the anchor, green ends
    // up on the far left, and 110 is left empty.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scene()->removeAllChildren();
        auto* s = place(eng::Sprite::create("quads.png"), 100, 100, 40);
        // Flipping swaps the picture inside its rectangle, so all flip cases can use the one probe
        // at (110, 130).
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setScale(c.scaleX, c.scaleY);
        step();
        EXPECT_TRUE(pixelNear(c.x, c.y, c.expected));
    }
}

TEST_F(SpriteTest, EmptySpriteDrawsNothingAndAMissingPictureGivesOneLogLine) {
    // A size is set even without a texture, so the probe at (30, 30) lies inside the sprite and
    // shows that size alone draws nothing.
    auto* empty = place(eng::Sprite::create(), 10, 10, 50);
    EXPECT_EQ(empty->texture(), nullptr);
    auto* missing = place(eng::Sprite::create("no-such-picture.png"), 80, 10, 50);
    // A failed load still gives a usable sprite, only without a texture, so callers cannot detect
    // the failure by testing the sprite for null.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->texture(), nullptr);
    // Counted before the second request for the same name at the end of the test, so it covers
    // only the sprite's own load.
    EXPECT_EQ(logs().count("no-such-picture.png"), 1u);
    step();
    EXPECT_TRUE(pixelNear(30, 30, kBlack));
    EXPECT_TRUE(pixelNear(100, 30, kBlack));
    // Sprites without a texture must not even reach GL as empty draws.
    EXPECT_EQ(director()->renderer()->stats().drawCalls, 0u);
    EXPECT_EQ(director()->textureCache()->addImage("no-such-picture.png"), nullptr);
}

TEST_F(SpriteTest, TextureCacheKeysByFullPathAndPurgesOnlyUnusedTextures) {
    eng::TextureCache* cache = director()->textureCache();
    eng::Texture* byName = cache->addImage("white.png");
    eng::Texture* byPath = cache->addImage(tempPath("white.png"));
    ASSERT_NE(byName, nullptr);
    // A relative name and the full path must lead to one entry, or the same picture would be
    // loaded twice.
    EXPECT_EQ(byName, byPath);
    EXPECT_EQ(byName->path(), tempPath("white.png"));
    auto* held = eng::Sprite::create("quads.png");
    // The sprite is in no scene, so without this reference the step below would free it and its
    // texture would count as unused.
    held->retain();
    step();  // drains the frame's autoreleases
    // Nothing but the cache still needs the white picture, so it goes, while the held sprite keeps
    // the other one. The pointers byName and byPath must not be used after this call.
    director()->purgeCachedData();
    EXPECT_EQ(cache->textureForKey("white.png"), nullptr);
    EXPECT_NE(cache->textureForKey("quads.png"), nullptr);
    // Balances the retain above.
    held->release();
}

TEST_F(SpriteTest, RepeatWrappingTilesTheTexture) {
    ASSERT_TRUE(eng::testkit::writePng(tempPath("stripes.png"), 2, 2,
                                       [](int x, int) { return x == 0 ? kRed : kGreen; }));
    // The rectangle is twice as wide as the picture, so texture coordinates run past its edge and
    // the wrap mode decides what is drawn there. Stretched to 40 points, each column is 10 wide
    // and the order is red, green, red, green.
    auto* s = eng::Sprite::create("stripes.png", eng::Rect(0, 0, 4, 2));
    // Nearest filtering keeps the stripes from bleeding into each other. In OpenGL ES 2, repeat
    // needs sides that are powers of two, which the 2 × 2 picture has.
    s->texture()->setTexParameters({0x2600 /* NEAREST */, 0x2600, 0x2901 /* REPEAT */, 0x2901});
    s->setAnchorPoint({0, 0});
    s->setContentSize({40, 20});
    scene()->addChild(s);
    step();
    EXPECT_TRUE(pixelNear(5, 10, kRed));
    EXPECT_TRUE(pixelNear(15, 10, kGreen));
    EXPECT_TRUE(pixelNear(25, 10, kRed));
    EXPECT_TRUE(pixelNear(35, 10, kGreen));
}

TEST_F(SpriteTest, BatchDrawsItsSpritesInOneCallAndRefusesOtherTextures) {
    auto* batch = eng::SpriteBatch::create("quads.png");
    ASSERT_NE(batch, nullptr);
    scene()->addChild(batch);
    // Ten columns and five rows, 30 points apart. The last sprite, i = 49, starts at (270, 120),
    // so the probe at (275, 125) falls in its lower left quarter.
    for (int i = 0; i < 50; ++i) {
        auto* s = eng::Sprite::createWithTexture(batch->texture());
        s->setAnchorPoint({0, 0});
        s->setPosition(static_cast<float>(i % 10) * 30, static_cast<float>(i / 10) * 30);
        s->setContentSize({20, 20});
        batch->addChild(s);
    }
    // The refusal is only logged: addChild returns normally and the child count stays at 50.
    batch->addChild(eng::Sprite::create("white.png"));
    EXPECT_EQ(batch->childrenCount(), 50u);
    EXPECT_TRUE(logs().contains("SpriteBatch: a child must be a sprite of the batch's texture"));
    step();
    EXPECT_EQ(director()->renderer()->stats().drawCalls, 1u);
    // Four vertices for each of the 50 accepted sprites.
    EXPECT_EQ(director()->renderer()->stats().vertices, 200u);
    EXPECT_TRUE(pixelNear(5, 15, kRed));      // first sprite, top-left quarter
    EXPECT_TRUE(pixelNear(275, 125, kBlue));  // last sprite, bottom-left quarter
}

TEST_F(SpriteTest, GlobalZOrderOutranksTreeOrderAndBreaksBatches) {
    // Both sprites cover the same square. In plain tree order the later one wins, and the probe at
    // (15, 45) would show its red quarter.
    auto* back = place(eng::Sprite::create("white.png"), 10, 10, 40);
    auto* front = place(eng::Sprite::create("quads.png"), 10, 10, 40);
    back->setGlobalZOrder(1);  // drawn after the later sibling
    step();
    EXPECT_TRUE(pixelNear(15, 45, kWhite));
    back->setGlobalZOrder(0);
    // Tinting multiplies by channel, so pure red under a pure green tint turns black. That tells
    // the front sprite apart from the white one beneath it.
    front->setColor({0, 255, 0});
    step();
    EXPECT_TRUE(pixelNear(15, 45, {0, 0, 0, 255}));            // red × green tint
    EXPECT_EQ(director()->renderer()->stats().drawCalls, 2u);  // two textures
}

// A picture is opaque only when every pixel has alpha 255, decided from its data at upload; an
// opaque sprite at full opacity then fills without blending, which must change no pixel, and
// blending must be back on for what follows it (a half-transparent sprite over it, and the same
// opaque picture faded).
TEST_F(SpriteTest, OpaquePicturesFillWithoutBlendingAndChangeNoPixel) {
    std::vector<uint8_t> rgba(4 * 4 * 4, 200);
    // Every fourth byte is an alpha. Raising those to 255 makes the picture opaque while its
    // colours stay at 200.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    eng::Texture* opaque = eng::Texture::createWithData(rgba.data(), 4, 4, true);
    // Byte 23 is the alpha of the sixth pixel. The first texture is already made by now, so
    // changing the buffer must not alter its answer below.
    rgba[5 * 4 + 3] = 254;  // one pixel a shade translucent
    eng::Texture* oneTranslucent = eng::Texture::createWithData(rgba.data(), 4, 4, true);
    ASSERT_NE(opaque, nullptr);
    ASSERT_NE(oneTranslucent, nullptr);
    opaque->retain();  // past the frames' autorelease
    EXPECT_TRUE(opaque->isOpaque());
    EXPECT_FALSE(oneTranslucent->isOpaque());
    // A texture created without data has no pixels to prove it opaque, so it must count as
    // translucent.
    EXPECT_FALSE(eng::Texture::createEmpty(4, 4)->isOpaque());
    EXPECT_TRUE(eng::Director::instance()->textureCache()->addImage("white.png")->isOpaque());

    // Indexed by the flag: frame 0 is drawn with blending throughout, frame 1 with the opaque
    // shortcut.
    std::vector<Color4B> frames[2];
    for (bool withoutBlending : {false, true}) {
        SCOPED_TRACE(withoutBlending);
        eng::Sprite::setOpaqueWithoutBlending(withoutBlending);
        scene()->removeAllChildren();
        scene()->addChild(eng::ColorLayer::create(kRed));
        place(eng::Sprite::createWithTexture(opaque), 10, 10, 40);
        // The same opaque texture at reduced opacity still has to blend, so the shortcut must
        // depend on the sprite's opacity as well as its texture.
        place(eng::Sprite::createWithTexture(opaque), 60, 10, 40)->setOpacity(127);
        auto* half = place(eng::Sprite::create("white.png"), 20, 20, 10);
        half->setOpacity(127);
        step();
        EXPECT_TRUE(pixelNear(15, 15, {200, 200, 200, 255}));
        // White at 127 adds 127, and the remaining 128 / 255 of the picture's 200 adds about 100,
        // which makes 227.
        EXPECT_TRUE(pixelNear(25, 25, {227, 227, 227, 255}));  // white at half over the picture
        // The faded picture adds about 100 to each channel, and the red layer keeps about 128 of
        // its 255, so only red rises to about 227.
        EXPECT_TRUE(pixelNear(80, 30, {227, 100, 100, 255}, 3));   // the faded picture over red
        // Copies the whole frame now, because the next turn of the loop draws over it.
        frames[withoutBlending] = eng::testkit::readFrame(frameWidth(), frameHeight());
    }
    // The setting is static and outlives this test, so it is left on for the tests that follow.
    eng::Sprite::setOpaqueWithoutBlending(true);
    opaque->release();
    // The probes check a few points only. Comparing whole frames also catches a difference at
    // sprite edges or in the background.
    EXPECT_TRUE(eng::testkit::framesNear(frames[1], frames[0], frameWidth()));
}

}  // namespace
