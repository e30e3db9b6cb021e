/*
 * Checks that a level theme makes a background sprite from its picture at the requested scale, and
 * answers null when the picture is unset or cannot be loaded.
 */
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "themes/level/Theme.h"

#include <gtest/gtest.h>

namespace {

class Backgrounds : public eng::testkit::EngineFixture {};

TEST_F(Backgrounds, SpriteOfThePictureAtTheAskedScale) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("background_test.png"), 40, 30, {10, 20, 30, 255}));
    Theme theme;
    theme.backgroundPicture = "background_test.png";
    eng::Sprite* plain = theme.backgroundImageOfWidth(320);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->contentSize(), eng::Size(40, 30));
    // The width of 320 does not stretch the 40 wide picture; only the optional scale argument
    // changes the size.
    EXPECT_FLOAT_EQ(plain->scaleX(), 1.0f);
    eng::Sprite* scaled = theme.backgroundImageOfWidth(320, 2.5f);
    ASSERT_NE(scaled, nullptr);
    EXPECT_FLOAT_EQ(scaled->scaleX(), 2.5f);
    EXPECT_FLOAT_EQ(scaled->scaleY(), 2.5f);
    // Never cached nor loaded ahead.
    EXPECT_EQ(theme.notCachedBackgroundImageOfWidth(320), nullptr);
    EXPECT_EQ(theme.notCachedBackgroundImageOfWidth(320, 2.0f), nullptr);
    EXPECT_EQ(theme.cachedBackgroundImageOfWidth(320), nullptr);
}

TEST_F(Backgrounds, NoSpriteWithoutAPicture) {
    Theme theme;
    EXPECT_EQ(theme.backgroundImageOfWidth(320), nullptr);
    EXPECT_EQ(theme.backgroundImageOfWidth(320, 2.0f), nullptr);
    theme.backgroundPicture = "background_not_there.png";
    // Cleared so that the count below covers just the next two calls. Both fail, yet the missing
    // file is reported once.
    logs().clear();
    EXPECT_EQ(theme.backgroundImageOfWidth(320), nullptr);
    EXPECT_EQ(theme.backgroundImageOfWidth(320, 2.0f), nullptr);
    EXPECT_EQ(logs().count("background_not_there.png"), 1u);
}

}  // namespace
