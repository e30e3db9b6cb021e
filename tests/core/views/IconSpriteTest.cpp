/*
 * Checks how icon sprites are chosen by type, tinted and redrawn into a new sprite. The tests
 * write small pictures into a temporary folder and let IconSprite load them by name. They then
 * look at the sprite's size and colour, the captured log and, for tinting and rasterizing, pixels
 * of a rendered frame. Tests that count on a picture's absence or its exact size first narrow the
 * resource root to that folder.
 */
#include "core/views/IconSprite.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const eng::Color4B kRed{255, 0, 0, 255};
const eng::Color4B kBlue{0, 0, 255, 255};
const eng::Color4B kGreen{0, 255, 0, 255};
const eng::Color4B kWhite{255, 255, 255, 255};

class IconSpriteTest : public eng::testkit::EngineFixture {};

// Every type loads its own picture: each fixture picture has a width of its own.
TEST_F(IconSpriteTest, EachTypeShowsItsPicture) {
    // The test's pictures, and no game picture of the same name.
    eng::testkit::ScopedResourceRoot ownRoot(tempDir());
    // The position in this list is the type number, so the order must match the enumeration in
    // IconSprite.
    const char* const names[] = {
        "IconViewTypeGrid",
        "IconViewTypeThinCross",
        "IconViewTypeRefresh",
        "IconViewTypeRefreshMedium",
        "IconViewTypeRightThinArrow",
        "IconViewTypeTick",
        "IconViewTypeSettings",
        "IconViewTypeNoAds",
        "IconViewTypeHelp",
        "IconViewTypePadlock",
        "IconViewTypeMovie",
        "IconViewTypeReplay",
        "IconViewTypeGameCenter",
        "IconViewTypeList",
        "IconViewTypeCrown",
        "IconViewTypeNavigationLeft",
        "IconViewTypeNavigationRight",
        "IconViewTypeInfo",
        "IconViewTypeSkins",
        "IconViewTypeAdd",
    };
    for (int type = 0; type < 20; ++type) {
        // Widths run from 1 to 20 at a fixed height of 4, so the content size alone tells which
        // picture was loaded.
        ASSERT_TRUE(
            eng::testkit::writeSolidPng(tempPath(std::string(names[type]) + ".png"), type + 1, 4, kWhite));
    }
    // Ties the count of 20 in the loops to the enumeration, whose last type is 19.
    EXPECT_EQ(IconSprite::IconViewTypeAdd, 19);
    for (int type = 0; type < 20; ++type) {
        SCOPED_TRACE(names[type]);
        eng::Sprite* icon = IconSprite::iconWithType(type);
        ASSERT_NE(icon, nullptr);
        ASSERT_NE(icon->texture(), nullptr);
        EXPECT_EQ(icon->contentSize(), eng::Size(static_cast<float>(type + 1), 4));
    }
    EXPECT_TRUE(logs().lines().empty());
}

TEST_F(IconSpriteTest, UnknownTypesAndMissingPicturesGiveEmptySprites) {
    // The test's pictures, and no game picture of the same name.
    eng::testkit::ScopedResourceRoot ownRoot(tempDir());
    // The values -1 and 20 lie just outside the valid range 0 to 19. They give a sprite without a
    // texture and no log line, unlike the missing picture below.
    for (int type : {-1, 20, 1000}) {
        logs().clear();
        eng::Sprite* icon = IconSprite::iconWithType(type);
        ASSERT_NE(icon, nullptr) << type;
        EXPECT_EQ(icon->texture(), nullptr) << type;
        EXPECT_TRUE(logs().lines().empty()) << type;
    }
    // No fixture picture for the padlock in this test.
    logs().clear();
    eng::Sprite* missing = IconSprite::iconWithType(IconSprite::IconViewTypePadlock);
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->texture(), nullptr);
    // A known type whose picture is missing logs exactly one line, and that line names the file.
    EXPECT_EQ(logs().lines().size(), 1u);
    EXPECT_EQ(logs().count("IconViewTypePadlock.png"), 1u);
}

TEST_F(IconSpriteTest, TintTruncatesItsBytes) {
    // Channels are multiplied by 255 and cut off, not rounded: 0.5 gives 127.5 and so 127, and
    // 0.999 gives 254.745 and so 254.
    const struct {
        eng::Color4F colour;
        eng::Color3B bytes;
    } cases[] = {
        {{0.5f, 0, 1, 1}, {127, 0, 255}},
        {{0.999f, 0.25f, 0.1f, 0}, {254, 63, 25}},  // alpha is not used
        {{1, 1, 1, 0.5f}, {255, 255, 255}},
        // Outside 0 … 1 the bytes are held at their ends (they used to wrap: 1.2 gave 50, −0.1 gave 231).
        {{1.2f, -0.1f, 40.0f, 1}, {255, 0, 255}},
    };
    // White lets the tint appear unchanged, because tinting multiplies the picture's colour.
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("IconViewTypeTick.png"), 16, 16, kWhite));
    for (const auto& c : cases) {
        eng::Sprite* icon = IconSprite::iconWithType(IconSprite::IconViewTypeTick);
        IconSprite::updateSpriteColor(c.colour, icon);
        EXPECT_EQ(icon->color(), c.bytes);
        // Opacity stays full even in the row whose alpha is 0.
        EXPECT_EQ(icon->opacity(), 255);
    }
    IconSprite::updateSpriteColor({1, 0, 0, 1}, nullptr);  // nothing to tint

    // The loop reads back the stored colour, while this part proves that the tint reaches the
    // drawn frame.
    eng::Sprite* shown = IconSprite::iconWithType(IconSprite::IconViewTypeTick);
    IconSprite::updateSpriteColor({0.5f, 0, 1, 1}, shown);
    shown->setPosition({20, 20});
    scene()->addChild(shown);
    step();
    EXPECT_TRUE(pixelNear(20, 20, {127, 0, 255, 255}));
}

TEST_F(IconSpriteTest, RasterizedSpriteShowsThePictureUpsideDown) {
    // The test's pictures, and no game picture of the same name.
    eng::testkit::ScopedResourceRoot ownRoot(tempDir());
    const std::string file = tempPath("IconViewTypeGrid.png");
    // The colours go in as top-left, top-right, bottom-left and bottom-right.
    ASSERT_TRUE(eng::testkit::writeQuadrantsPng(file, 20, 10, kRed, kBlue, kGreen, kWhite));
    eng::Sprite* icon = IconSprite::iconWithType(IconSprite::IconViewTypeGrid);
    // With the anchor in the corner, the 20 by 10 picture covers x from 50 to 70 and y from 60 to
    // 70, which the sample points below rely on.
    icon->setAnchorPoint({0, 0});
    icon->setPosition({50, 60});

    eng::Sprite* raster = IconSprite::rasterizeSprite(icon);
    ASSERT_NE(raster, nullptr);
    ASSERT_NE(raster->texture(), nullptr);
    // The result is a new sprite that takes over the source's position and anchor as they were
    // before the call.
    EXPECT_NE(raster, icon);
    EXPECT_EQ(raster->position(), eng::Vec2(50, 60));
    EXPECT_EQ(raster->anchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(raster->contentSize(), eng::Size(20, 10));
    // The source now covers its own rectangle from (0, 0).
    EXPECT_EQ(icon->position(), eng::Vec2(10, 5));
    // Rasterizing changes its source: the icon now sits at half its size, (10, 5), with a centred
    // anchor. A caller that goes on using the icon has to place it again.
    EXPECT_EQ(icon->anchorPoint(), eng::Vec2(0.5f, 0.5f));

    scene()->addChild(raster);
    step();
    dumpFrame("icon_rasterized");
    // Picture top-left red shows at the bottom-left: upside down, not mirrored sideways.
    EXPECT_TRUE(pixelNear(55, 62, kRed));
    // Quadrants are 10 wide and 5 high, so x 55 or 65 and y 62 or 67 fall well inside one each.
    EXPECT_TRUE(pixelNear(65, 62, kBlue));
    EXPECT_TRUE(pixelNear(55, 67, kGreen));
    EXPECT_TRUE(pixelNear(65, 67, kWhite));
}

TEST_F(IconSpriteTest, EmptySizeRasterizesToAnEmptySprite) {
    eng::Sprite* empty = IconSprite::iconWithType(-1);
    empty->setPosition({5, 6});
    // Cleared after the sprite is made, so the one line counted below belongs to rasterizing.
    logs().clear();
    eng::Sprite* raster = IconSprite::rasterizeSprite(empty);
    ASSERT_NE(raster, nullptr);
    EXPECT_EQ(raster->texture(), nullptr);
    // The position carries over even though there was nothing to draw.
    EXPECT_EQ(raster->position(), eng::Vec2(5, 6));
    EXPECT_EQ(logs().lines().size(), 1u);
}

}  // namespace
