// Pictures the game multiplies by a colour are white on transparent: the shape lives in the alpha.
#include "PictureKit.h"

#include "core/colors/ColorManager.h"
#include "core/views/IconSprite.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"

namespace {

using picture_kit::px;

// The tinted pictures: IconSprite's 20 icons, the projectile pairs, the painters'
// patterns and the counters' tinted icons.
std::vector<std::string> tintedPictures() {
    std::vector<std::string> names = picture_kit::iconPictures();
    for (const char* name : {"Misc/bullet.png", "Misc/bullet_stroke.png", "Misc/shuriken.png",
                             "Misc/shuriken_stroke.png", "Misc/grenade.png", "Misc/grenade_stroke.png",
                             "balloon_arrow.png", "skull.png", "hieroglyphs.png", "Misc/xp_icon.png"})
        names.push_back(name);
    return names;
}

TEST(TintedPictures, AreWhiteWhereverTheyShow) {
    for (const std::string& name : tintedPictures()) {
        SCOPED_TRACE(name);
        eng::Image image;
        ASSERT_TRUE(picture_kit::load(name, image));
        long shown = 0, coloured = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = px(image, x, y);
                if (p[3] == 0) continue;
                ++shown;
                if (p[0] < 250 || p[1] < 250 || p[2] < 250) ++coloured;
            }
        EXPECT_GT(shown, image.width * image.height / 20) << "almost nothing shows";
        EXPECT_EQ(coloured, 0) << "pixels that are not white";
    }
}

class TintedIcon : public picture_kit::GameFolderFixture {
  protected:
    TintedIcon() : GameFolderFixture(256, 256) {}
};

// The game's own icon sprite, tinted red, is red where the glyph is and leaves the rest alone.
TEST_F(TintedIcon, TintedRedDrawsRedWhereTheGlyphIs) {
    eng::Image glyph;
    ASSERT_TRUE(picture_kit::load("IconViewTypeTick.png", glyph));
    eng::Sprite* icon = IconSprite::iconWithType(IconSprite::IconViewTypeTick);
    ASSERT_NE(icon->texture(), nullptr);
    IconSprite::updateSpriteColor(Utils::ColorManager::colorForHex("ff0000"), icon);
    icon->setAnchorPoint(eng::Vec2(0, 0));
    icon->setPosition(64, 64);
    scene()->addChild(icon);
    step();
    dumpFrame("icon_tick_tinted_red");
    int solid = 0, clear = 0;
    for (int y = 2; y < glyph.height - 2; y += 3)
        for (int x = 2; x < glyph.width - 2; x += 3) {
            const uint8_t a = px(glyph, x, y)[3];
            if (a != 255 && a != 0) continue;
            // Picture row y (from the top) is frame row 64 + height - 1 - y.
            const int fx = 64 + x, fy = 64 + glyph.height - 1 - y;
            if (a == 255) {
                EXPECT_TRUE(pixelNear(fx, fy, {255, 0, 0, 255}, 3)) << "glyph pixel " << x << "," << y;
                ++solid;
            } else {
                EXPECT_TRUE(pixelNear(fx, fy, {0, 0, 0, 255}, 3)) << "clear pixel " << x << "," << y;
                ++clear;
            }
        }
    EXPECT_GT(solid, 50);
    EXPECT_GT(clear, 50);
}

}  // namespace
