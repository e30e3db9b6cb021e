/*
 * Builds a character theme's body textures from a fixture template picture and checks their size,
 * layout, tint and lifetime. A test normally calls prepare() to size the theme and write the
 * picture, then loadSprites() to make the plain and the shaded texture, then show() or
 * createSprite() to put sprites in the scene. The pixel checks come after step(), because they
 * read the frame it draws. Template positions run down from the top of the picture while frame
 * positions run up from the bottom, so code that goes from one to the other has to flip y.
 */
#include "TemplatePicture.h"

#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "themes/character/CharacterTheme.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using template_picture::Region;

class BodyTextures : public eng::testkit::EngineFixture {
  protected:
    BodyTextures() : EngineFixture(400, 240) {}

    // A theme of the height with a fixture template named after the test.
    void prepare(float height, float pixelsPerPoint = 2.0f) {
        theme_.type = "fixture";
        // The height is cut to a whole number, so 120.0 gives "template_120.png", and heights with
        // the same whole part share a file name.
        theme_.bodyPicture = "template_" + std::to_string(static_cast<int>(height)) + ".png";
        theme_.updateSizes(height);
        // The template is laid out for this theme, so updateSizes() has to come first. A failed
        // ASSERT in a helper ends only the helper, not the test that called it.
        ASSERT_TRUE(template_picture::writeTemplate(tempPath(theme_.bodyPicture), theme_, pixelsPerPoint));
    }

    // Shows the whole texture upright with its bottom-left corner at (x, y).
    void show(eng::RenderTarget* target, float x, float y) {
        const eng::Size size(static_cast<float>(target->pixelsWide()),
                             static_cast<float>(target->pixelsHigh()));
        eng::Sprite* sprite = theme_.createSprite(target, eng::Vec2(), eng::Rect(eng::Vec2(), size));
        // With the anchor at the bottom-left, setPosition() places that corner and not the
        // sprite's middle, which regionShows() relies on.
        sprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        sprite->setPosition(x, y);
        scene()->addChild(sprite);
    }

    // The frame pixel at the centre of a template region of a texture shown at (x, y).
    ::testing::AssertionResult regionShows(const Region& region, eng::RenderTarget* target, float x, float y,
                                           const eng::Color4B& expected) {
        const float cx = x + region.origin.x + region.size.width / 2;
        // Flips y. In a texture 149 high shown at y = 10, a region that starts 20 down and is 40
        // high has its centre 40 down, so it is read at 10 + 149 - 40 = 119.
        const float cy = y + target->pixelsHigh() - (region.origin.y + region.size.height / 2);
        return pixelNear(static_cast<int>(cx), static_cast<int>(cy), expected, 3);
    }

    CharacterTheme theme_;
};

TEST_F(BodyTextures, TextureIsTheTruncatedAtlasSize) {
    prepare(120.0f);
    theme_.loadSprites();
    ASSERT_TRUE(theme_.bodyTexture);
    ASSERT_TRUE(theme_.shadedBodyTexture);
    // Atlas width 124.8; the picture is 2 pixels a point, so the height scales by one half.
    EXPECT_EQ(theme_.bodyTexture->pixelsWide(), 124);
    // 124.8 is the back arm's x of 94 plus the arm width of 10.8 and two margins of 10; the
    // fraction is dropped, not rounded.
    EXPECT_EQ(theme_.shadedBodyTexture->pixelsWide(), 124);
    EXPECT_EQ(theme_.bodyTexture->pixelsHigh(), theme_.shadedBodyTexture->pixelsHigh());
    // The lower legs end the atlas: they start at 108.112, are 21 high and have a margin of 10 on
    // both sides, 149.112 in all. The tolerance of 1 leaves room for cutting to whole pixels.
    EXPECT_NEAR(theme_.bodyTexture->pixelsHigh(), 108.112f + 21.0f + 20.0f, 1.0f);
}

TEST_F(BodyTextures, RegionsKeepTheirPlacesAndStayUpright) {
    prepare(120.0f);
    theme_.loadSprites();
    ASSERT_TRUE(theme_.bodyTexture);
    show(theme_.bodyTexture.get(), 10.0f, 10.0f);
    // The first texture ends at 10 + 124 = 134 and this one at 170 + 124 = 294, so they do not
    // overlap and both fit the 400-wide frame.
    show(theme_.shadedBodyTexture.get(), 170.0f, 10.0f);
    step();
    dumpFrame("character_body_textures");

    for (const Region& region : template_picture::regionsOf(theme_)) {
        EXPECT_TRUE(regionShows(region, theme_.bodyTexture.get(), 10.0f, 10.0f, region.color)) << region.name;
        // Not shaded: both textures are the same picture.
        EXPECT_TRUE(regionShows(region, theme_.shadedBodyTexture.get(), 170.0f, 10.0f, region.color))
            << region.name;
    }
    // Margins are transparent: between the front and back legs the template is empty.
    const float gapX = 10.0f + theme_.frontLegOrigin.x + theme_.legSize.width + 2 * theme_.legMargin + 0.8f;
    const float gapY = 10.0f + theme_.bodyTexture->pixelsHigh() - (theme_.frontLegOrigin.y + 20.0f);
    EXPECT_TRUE(pixelNear(static_cast<int>(gapX), static_cast<int>(gapY), {0, 0, 0, 255}));
}

TEST_F(BodyTextures, CutSpriteShowsExactlyItsRegion) {
    prepare(120.0f);
    theme_.loadSprites();
    ASSERT_TRUE(theme_.bodyTexture);
    const auto regions = template_picture::regionsOf(theme_);
    // Each region cut on its own and shown side by side, 2 points apart, from the left.
    std::vector<float> left;
    float cursor = 4.0f;
    // The left edges are worked out before any sprite is made, because the pixel loop after step()
    // needs the same positions again.
    for (const Region& region : regions) {
        left.push_back(cursor);
        cursor += region.size.width + 2.0f;
    }
    for (size_t i = 0; i < regions.size(); ++i) {
        eng::Sprite* part = theme_.createSprite(theme_.bodyTexture.get(), regions[i].origin,
                                                eng::Rect(eng::Vec2(), regions[i].size));
        // The texture's colours are already multiplied by their alpha, so plain alpha blending
        // would darken partly transparent edges a second time.
        EXPECT_EQ(part->blendFunc(), eng::BlendFunc::ALPHA_PREMULTIPLIED);
        EXPECT_EQ(part->contentSize(), regions[i].size);
        part->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        part->setPosition(left[i], 20.0f);
        scene()->addChild(part);
    }
    step();
    dumpFrame("character_cut_regions");
    for (size_t i = 0; i < regions.size(); ++i) {
        const Region& region = regions[i];
        const float x = left[i];
        const float m = region.margin;
        const eng::Size content(region.size.width - 2 * m, region.size.height - 2 * m);
        // Reads a point given as fractions of the content, counted from its bottom-left corner and
        // skipping the margin. With x = 4, m = 10 and a content width of 10.8, fx = 0.5 gives
        // 19.4, so column 19.
        const auto at = [&](float fx, float fy) {
            return pixel(static_cast<int>(x + m + fx * content.width),
                         static_cast<int>(20.0f + m + fy * content.height));
        };
        // Near the content's bottom-left and right corners and its centre: the region's colour; its
        // top-left third carries the mark; the margin is transparent.
        EXPECT_TRUE(eng::testkit::colorNear(at(0.2f, 0.2f), region.color, 3)) << region.name;
        EXPECT_TRUE(eng::testkit::colorNear(at(0.5f, 0.5f), region.color, 3)) << region.name;
        EXPECT_TRUE(eng::testkit::colorNear(at(0.8f, 0.8f), region.color, 3)) << region.name;
        EXPECT_TRUE(eng::testkit::colorNear(at(0.15f, 0.8f), template_picture::kMark, 3)) << region.name;
        EXPECT_TRUE(eng::testkit::colorNear(
            pixel(static_cast<int>(x + m / 2), static_cast<int>(20.0f + region.size.height / 2)),
            {0, 0, 0, 255}))
            << region.name;
    }
}

TEST_F(BodyTextures, TextureScaleScalesTheSourceRectangle) {
    prepare(120.0f);
    theme_.loadSprites();
    // Set after loading, so that only the cut made by createSprite() is affected.
    theme_.textureScale = 0.5f;
    eng::Sprite* part = theme_.createSprite(theme_.bodyTexture.get(), eng::Vec2(60.0f, 20.0f),
                                            eng::Rect(0.0f, 0.0f, 30.0f, 40.0f));
    // Origin and size are both halved: (60, 20, 30, 40) becomes (30, 10, 15, 20).
    EXPECT_EQ(part->textureRect(), eng::Rect(30.0f, 10.0f, 15.0f, 20.0f));
    // Without a target there is no sprite, and the caller gets null.
    EXPECT_EQ(theme_.createSprite(nullptr, eng::Vec2(), eng::Rect(0, 0, 1, 1)), nullptr);
}

TEST_F(BodyTextures, ShadedThemeTintsOnlyTheShadedTexture) {
    prepare(120.0f);
    // The flag has to be set before loadSprites(), because the tint is part of the texture it
    // builds.
    theme_.shaded = true;
    theme_.loadSprites();
    ASSERT_TRUE(theme_.bodyTexture);
    show(theme_.bodyTexture.get(), 10.0f, 10.0f);
    show(theme_.shadedBodyTexture.get(), 170.0f, 10.0f);
    step();
    dumpFrame("character_shaded_texture");
    // (1 − 0.2) × 255 = 204: each channel times 204 / 255.
    for (const Region& region : template_picture::regionsOf(theme_)) {
        const eng::Color4B& c = region.color;
        // Multiplying before dividing keeps the integer arithmetic exact enough: 200 * 204 / 255
        // is 160, whereas 204 / 255 on its own would be 0.
        const eng::Color4B tinted(static_cast<uint8_t>(c.r * 204 / 255),
                                  static_cast<uint8_t>(c.g * 204 / 255),
                                  static_cast<uint8_t>(c.b * 204 / 255), 255);
        EXPECT_TRUE(regionShows(region, theme_.bodyTexture.get(), 10.0f, 10.0f, c)) << region.name;
        EXPECT_TRUE(regionShows(region, theme_.shadedBodyTexture.get(), 170.0f, 10.0f, tinted))
            << region.name;
    }
}

TEST_F(BodyTextures, SecondLoadReplacesTheTexturesForTheNewSize) {
    prepare(120.0f);
    theme_.loadSprites();
    ASSERT_TRUE(theme_.bodyTexture);
    eng::RenderTarget* first = theme_.bodyTexture.get();
    // This extra reference keeps the first texture alive after the theme drops it, so its count
    // can still be read and its address cannot be reused for the new texture.
    first->retain();
    const uint32_t held = first->referenceCount();
    // The picture is still the one written for a height of 120; only the sizes change, so the
    // reload draws it smaller.
    theme_.updateSizes(60.0f);
    theme_.loadSprites();
    ASSERT_TRUE(theme_.bodyTexture);
    EXPECT_NE(theme_.bodyTexture.get(), first);
    EXPECT_EQ(theme_.bodyTexture->pixelsWide(), 62);  // 1.04 × 60 = 62.4
    // The theme lets go of the old texture.
    EXPECT_EQ(first->referenceCount(), held - 1);
    // Gives back the reference taken above.
    first->release();
}

TEST_F(BodyTextures, RefusesWithoutSizes) {
    theme_.type = "unsized";
    theme_.loadSprites();
    EXPECT_FALSE(theme_.bodyTexture);
    EXPECT_FALSE(theme_.shadedBodyTexture);
    // One line covers the whole refused load, not one line for each texture.
    EXPECT_EQ(logs().lines().size(), 1u);
}

TEST_F(BodyTextures, MissingPictureLeavesNoTexturesAndLogsOnce) {
    prepare(120.0f);
    theme_.loadSprites();
    ASSERT_TRUE(theme_.bodyTexture);
    theme_.bodyPicture = "no_such_template.png";
    // Drops earlier lines so that the count below covers just the two failing loads.
    logs().clear();
    theme_.loadSprites();
    // The first failing load already clears the old textures and logs the name; repeating it must
    // add no second line.
    theme_.loadSprites();
    EXPECT_FALSE(theme_.bodyTexture);
    EXPECT_FALSE(theme_.shadedBodyTexture);
    ASSERT_EQ(logs().lines().size(), 1u);
    EXPECT_NE(logs().lines()[0].find("no_such_template.png"), std::string::npos);
}

}  // namespace
