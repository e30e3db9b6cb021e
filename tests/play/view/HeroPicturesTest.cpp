// The hero's two attack pictures: sizes, when they are drawn again, the slice fire set up for
// the fire swords, and which way up the golden picture and its translucent speed trail end.
#include "LevelViewFixture.h"

#include "core/effects/FireAnimationManager.h"
#include "engine/draw2d/Sprite.h"
#include "themes/manager/ThemeManager.h"

#include <filesystem>

namespace {

using namespace level_test;

// Keeps the shared theme manager's current skin and sword as they were.
template <int W, int H>
class HeroPicturesOf : public LevelViewOf<W, H> {
  protected:
    void SetUp() override {
        LevelViewOf<W, H>::SetUp();
        ThemeManager* themes = ThemeManager::sharedInstance();
        savedSkin_ = themes->killerTheme;
        savedSword_ = themes->swordTheme;
        themes->swordTheme = swordOfIndex(0);
        theme = markedTheme();
    }
    void TearDown() override {
        ThemeManager::sharedInstance()->killerTheme = savedSkin_;
        ThemeManager::sharedInstance()->swordTheme = savedSword_;
        LevelViewOf<W, H>::TearDown();
    }
    std::unique_ptr<Theme> theme;

  private:
    CharacterTheme* savedSkin_ = nullptr;
    SwordTheme* savedSword_ = nullptr;
};

// 570 ÷ 440 is a short screen; the level scale is 1.
using HeroPictures = HeroPicturesOf<440, 570>;
using HeroPicturesTall = HeroPicturesOf<320, 568>;

TEST_F(HeroPictures, TheGoldenPictureIs240HighOnAShortScreenAndTheDashPictureTheHerosHeight) {
    start(theme.get());
    load(R"({"poly": []})");
    GameView& v = *view;
    ASSERT_TRUE(v.goldenHeroContext && v.heroDashContext);
    for (Utils::UCGContext* picture : {v.goldenHeroContext.get(), v.heroDashContext.get()}) {
        EXPECT_EQ(picture->parent(), v.interfaceLayer);
        EXPECT_EQ(picture->localZOrder(), 500);
        EXPECT_FALSE(picture->isVisible());
    }
    EXPECT_EQ(v.heroTheme, ThemeManager::sharedInstance()->killerTheme);
    EXPECT_EQ(v.heroSwordTheme, swordOfIndex(0));
    // The trail of 0.45 × 240 × 1.25 by 0.85 × 240, truncated.
    ASSERT_TRUE(v.goldenTrailSprite);
    EXPECT_EQ(v.goldenTrailSprite->contentSize(), eng::Size(135, 204));
    EXPECT_EQ(v.goldenTrailSprite->parent(), v.goldenHeroContext.get());
    EXPECT_EQ(v.goldenTrailSprite->localZOrder(), -100);
    EXPECT_EQ(v.goldenTrailSprite->anchorPoint(), Vec2(1.0f, 0.5f));
    EXPECT_FLOAT_EQ(v.goldenTrailSprite->position().x, -0.1f * 0.45f * 240);
    EXPECT_FLOAT_EQ(v.goldenTrailSprite->position().y, 0.02f * 240);
    EXPECT_EQ(v.goldenHeroContext->anchorPoint(), Vec2(0.0f, -0.12f));
    // The sword and the golden katana, both there even though their pictures are missing.
    EXPECT_EQ(v.goldenHeroWeaponSprites.size(), 2u);
    EXPECT_EQ(v.requestedHeroHeight, 80.0f);
    EXPECT_EQ(v.heroHeight, 80.0f);
    EXPECT_FLOAT_EQ(v.heroVanishDistance, 36.0f);
    // The skin was last sized for the dash picture.
    EXPECT_FLOAT_EQ(v.heroTheme->bodySize.width, 0.8f * 0.45f * 80.0f);
}

TEST_F(HeroPicturesTall, TheGoldenPictureIs320ScaledHighOnATallScreen) {
    start(theme.get());
    load(R"({"poly": []})");
    const float h = 320.0f * GameView::finalScale;
    ASSERT_TRUE(view->goldenTrailSprite);
    EXPECT_EQ(view->goldenTrailSprite->contentSize(),
              eng::Size(static_cast<int>(0.45f * h * 1.25f), static_cast<int>(0.85f * h)));
}

TEST_F(HeroPictures, OnlyANewSkinOrSwordOrAHeightMovedByMoreThanATenthRedrawsThem) {
    start(theme.get());
    load(R"({"poly": []})");
    GameView& v = *view;
    Utils::UCGContext* golden = v.goldenHeroContext.get();
    Utils::UCGContext* dash = v.heroDashContext.get();
    load(R"({"poly": []})");
    EXPECT_EQ(v.goldenHeroContext.get(), golden) << "the same skin and sword: drawn once";
    EXPECT_EQ(v.heroDashContext.get(), dash);

    v.requestedHeroHeight = v.heroHeight + 0.1f;
    v.createHero();
    EXPECT_EQ(v.heroDashContext.get(), dash) << "0.1 higher is not redrawn";
    v.requestedHeroHeight = v.heroHeight + 0.2f;
    v.createHero();
    EXPECT_NE(v.heroDashContext.get(), dash) << "0.2 higher is";
    EXPECT_EQ(v.goldenHeroContext.get(), golden) << "the golden picture is not";
    EXPECT_FALSE(golden->parent() == nullptr);

    dash = v.heroDashContext.get();
    ThemeManager::sharedInstance()->swordTheme = swordOfIndex(3);
    load(R"({"poly": []})");
    EXPECT_NE(v.goldenHeroContext.get(), golden) << "another sword redraws both";
    EXPECT_NE(v.heroDashContext.get(), dash);
    EXPECT_EQ(v.heroSwordTheme, swordOfIndex(3));
    // The line node, the life label, the finger, the two hero pictures, the reset bar, the restart,
    // quit and help buttons, the skip and power-up views and the count display's par icon.
    EXPECT_EQ(v.interfaceLayer->childrenCount(), 12u) << "the old pictures left the layer";
}

TEST_F(HeroPictures, ThrowingLevelsKeepTheDashPictureAsItWas) {
    start(theme.get());
    load(R"({"poly": [{"t": 0, "kis": true, "v": [0, 0], "i": 0}]})");
    EXPECT_TRUE(view->gunMode);
    EXPECT_TRUE(view->goldenHeroContext);
    EXPECT_FALSE(view->heroDashContext) << "no dash in a throwing level";
    EXPECT_EQ(view->heroHeight, 0.0f);
    load(R"({"poly": []})");
    EXPECT_TRUE(view->heroDashContext) << "the next sword level draws it";
}

TEST_F(HeroPictures, FireSwordsSetUpTheSliceFireAndTheIceSwordGetsFiveCorners) {
    start(theme.get());
    load(R"({"poly": []})");
    FireAnimationManager& fire = view->sliceFireManager;
    EXPECT_EQ(fire.fireType, 0);
    EXPECT_FALSE(fire.texture) << "sword 0 has no fire";
    ThemeManager::sharedInstance()->swordTheme = swordOfIndex(4);
    load(R"({"poly": []})");
    EXPECT_FALSE(fire.texture) << "nor has the sparks sword";

    // Shown at (20, 20): a disc reaches the left edge of its 200 × 200 square at the middle
    // height; a pentagon with a corner pointing right stays 0.19 × 100 from it.
    auto leftEdgeIsLit = [&](const char* name) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(fire.texture->renderTarget->texture());
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(Vec2(20, 20));
        scene()->addChild(sprite, 1000);
        step();
        dumpFrame(name);
        const bool lit = pixel(30, 120).r > 200;
        sprite->removeFromParent();
        return lit;
    };
    for (int round : {1, 2, 3, 9}) {
        SCOPED_TRACE(round);
        ThemeManager::sharedInstance()->swordTheme = swordOfIndex(round);
        load(R"({"poly": []})");
        ASSERT_TRUE(fire.texture);
        EXPECT_EQ(fire.fireType, 1);
        EXPECT_FLOAT_EQ(fire.textureRadius, 100.0f);
        EXPECT_TRUE(leftEdgeIsLit("hero_slice_fire_round")) << "a disc";
    }
    ThemeManager::sharedInstance()->swordTheme = swordOfIndex(6);
    load(R"({"poly": []})");
    EXPECT_FLOAT_EQ(fire.textureRadius, 100.0f);
    EXPECT_FALSE(leftEdgeIsLit("hero_slice_fire_ice")) << "a pentagon";
    OpenGL2TextureImage* ice = fire.texture.get();
    ThemeManager::sharedInstance()->swordTheme = swordOfIndex(7);
    load(R"({"poly": []})");
    EXPECT_EQ(fire.texture.get(), ice) << "any other sword leaves the slice fire as it was";
    EXPECT_EQ(fire.fireType, 1);
}

TEST_F(HeroPictures, TheGoldenPictureStandsUprightWithItsTranslucentTrailBehindIt) {
    // The trail picture: its left half red, its right half blue, its top quarter green.
    useOwnResourceRoot();
    std::filesystem::create_directories(tempPath("Misc"));
    ASSERT_TRUE(eng::testkit::writePng(tempPath("Misc/bullet_trail.png"), 40, 40, [](int x, int y) {
        return y < 10 ? kGreenPx : x < 20 ? kRedPx : kBluePx;
    }));
    // The skin's head, magenta.
    const Color4B magenta(255, 0, 255, 255);
    CharacterTheme* skin = ThemeManager::sharedInstance()->killerTheme;
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath(skin->headPicture), 50, 60, magenta));
    theme->backgroundColor = Utils::ColorManagerColor{0.5f, 0.5f, 0.5f, 1.0f};
    start(theme.get());
    load(R"({"poly": []})");
    Utils::UCGContext* golden = view->goldenHeroContext.get();
    ASSERT_TRUE(golden && view->goldenTrailSprite);
    golden->setVisible(true);
    golden->setPosition(Vec2(300, 200));
    step();
    dumpFrame("hero_golden_picture");

    // The head is above the figure's centre (the pose leans it forward), nothing of it below.
    const Vec2 centre = golden->convertToWorldSpace(Vec2(0, 0));
    int headPixels = 0, headBelow = 0;
    float headY = 0.0f;
    for (int y = 4; y < 570; y += 8) {
        for (int x = 4; x < 440; x += 8) {
            if (!eng::testkit::colorNear(pixel(x, y), magenta, 3)) continue;
            ++headPixels;
            headY += static_cast<float>(y);
            if (static_cast<float>(y) < centre.y) ++headBelow;
        }
    }
    ASSERT_GT(headPixels, 10);
    EXPECT_GT(headY / static_cast<float>(headPixels), centre.y + 60.0f);
    EXPECT_EQ(headBelow, 0);

    // The trail shows what was drawn into it the right way up: the picture mirrored (blue left,
    // red right), green along its top, the bottom-right sliver cut off; at opacity 140 over the
    // grey, composed "over" (the trail's texture holds colours already multiplied by alpha).
    eng::Sprite* trail = view->goldenTrailSprite.get();
    const float tw = trail->contentSize().width, th = trail->contentSize().height;
    const float a = 140.0f / 255.0f;
    auto over = [a](float src) { return static_cast<uint8_t>(src * a + 127.5f * (1.0f - a)); };
    const Color4B grey(127, 127, 127, 255);
    struct Probe {
        float x, y;
        Color4B colour;
        const char* what;
    } probes[] = {{0.25f, 0.4f, Color4B(over(0), over(0), over(255), 255), "blue on the left"},
                  {0.6f, 0.4f, Color4B(over(255), over(0), over(0), 255), "red on the right"},
                  {0.4f, 0.9f, Color4B(over(0), over(255), over(0), 255), "green along the top"},
                  {0.97f, 0.05f, grey, "the cut bottom-right corner"},
                  {0.97f, 0.9f, Color4B(over(0), over(255), over(0), 255), "the top-right corner is kept"}};
    for (const Probe& p : probes) {
        const Vec2 at = trail->convertToWorldSpace(Vec2(p.x * tw, p.y * th));
        EXPECT_TRUE(pixelNear(static_cast<int>(at.x), static_cast<int>(at.y), p.colour, 4)) << p.what;
    }
}

}  // namespace
