/*
 * Checks the colours and painter settings a level theme starts with and those its builder methods
 * create. Expected colours are worked out from hex strings through the colour manager and compared
 * channel by channel with a small tolerance. The tests cover the switch themes with their three
 * painters, the physics painters and their darkened heavy versions, and the special bodies. No
 * drawing takes place; only the stored values are read.
 */
#include "core/colors/ColorManager.h"
#include "themes/level/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Utils::ColorManager;
using Utils::ColorManagerColor;

ColorManagerColor hex(const char* text) {
    return ColorManager::colorStructForHex(text);
}

// Uses the colour manager's own arithmetic, so expectations built on it check which colour and
// amount were chosen. The arithmetic itself is pinned by the numbers in
// LoweredSwitchColourStopsAtZero.
ColorManagerColor offset(float amount, ColorManagerColor color) {
    return ColorManager::addOffsetToComponentsOfColorStruct(amount, color);
}

::testing::AssertionResult sameColor(const ColorManagerColor& actual, const ColorManagerColor& expected) {
    // Absorbs float rounding but is far below one hex step, 1 / 255 or about 0.0039, so a colour
    // wrong by a single step still fails.
    const float tolerance = 1e-5f;
    if (std::abs(actual.red - expected.red) < tolerance &&
        std::abs(actual.green - expected.green) < tolerance &&
        std::abs(actual.blue - expected.blue) < tolerance &&
        std::abs(actual.alpha - expected.alpha) < tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "colour (" << actual.red << ", " << actual.green << ", " << actual.blue << ", " << actual.alpha
           << ") expected (" << expected.red << ", " << expected.green << ", " << expected.blue << ", "
           << expected.alpha << ")";
}

::testing::AssertionResult sameColor(const eng::Color4F& actual, const ColorManagerColor& expected) {
    // Converts the engine's colour type first, so both kinds of theme field go through the same
    // comparison.
    return sameColor(ColorManager::colorStructForColor(actual), expected);
}

constexpr ColorManagerColor white(float alpha) {
    return ColorManagerColor{1.0f, 1.0f, 1.0f, alpha};
}

TEST(Theme, NewThemeHasOnlyAWhiteSliceColour) {
    Theme theme;
    EXPECT_TRUE(sameColor(theme.sliceColor, white(1.0f)));
    EXPECT_TRUE(sameColor(theme.backgroundColor, ColorManagerColor{}));
    EXPECT_TRUE(sameColor(theme.buttonColor, ColorManagerColor{}));
    EXPECT_TRUE(sameColor(theme.iconColor, ColorManagerColor{}));
    EXPECT_TRUE(theme.switchThemes.empty());
    // The fallback to the last entry has nothing to answer in an empty list, so callers must
    // expect null here.
    EXPECT_EQ(theme.switchThemeForIndex(0), nullptr);
    EXPECT_EQ(theme.alternativeCharacter, nullptr);
}

// Setting the text colour carries over to the icon colour and leaves the theme's other colours
// alone.
TEST(Theme, MenuTextColourSetsTheIconColourToo) {
    Theme theme;
    const eng::Color4F red{1.0f, 0.0f, 0.0f, 1.0f};
    theme.setMenuTextColor(red);
    EXPECT_EQ(theme.menuTextColor, red);
    EXPECT_EQ(theme.iconColor, red);
    EXPECT_TRUE(sameColor(theme.buttonColor, ColorManagerColor{}));
    EXPECT_TRUE(sameColor(theme.highlightColor, ColorManagerColor{}));
    EXPECT_TRUE(sameColor(theme.shootIndicatorColor, ColorManagerColor{}));
}

TEST(Theme, SwitchThemeForIndexAnswersTheLastOutsideTheList) {
    Theme theme;
    theme.addSwitchThemeWithSwitchColor("fd3f26", "747474");
    EXPECT_EQ(theme.switchThemeForIndex(0), theme.switchThemes[0].get());
    // With a single entry, index 1 is already outside the list and gets that entry.
    EXPECT_EQ(theme.switchThemeForIndex(1), theme.switchThemes[0].get());
    theme.addSwitchThemeWithSwitchColor("2654fd", "747474");
    theme.addSwitchThemeWithSwitchColor("be26fd", "747474");
    struct Case {
        int32_t index;
        size_t expected;
    };
    // Negative indices get the last entry too, not the first: −1 gives 2 in a list of three. The
    // two extreme values check that the range test holds without overflow.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{-1, 2}, Case{INT32_MIN, 2},
                          Case{INT32_MAX, 2}}) {
        EXPECT_EQ(theme.switchThemeForIndex(c.index), theme.switchThemes[c.expected].get()) << c.index;
    }
}

TEST(Theme, SwitchThemePaintersFromTheTwoColours) {
    Theme theme;
    theme.addSwitchThemeWithSwitchColor("fd3f26", "747474");
    const SwitchTheme& added = *theme.switchThemes[0];
    const ColorManagerColor s = hex("fd3f26");
    const ColorManagerColor p = hex("747474");
    EXPECT_TRUE(sameColor(added.switchColor, s));
    EXPECT_TRUE(sameColor(added.baseColor, p));

    ASSERT_NE(added.dottedBodyTheme, nullptr);
    const DottedBodyTheme& dotted = *added.dottedBodyTheme;
    EXPECT_TRUE(sameColor(dotted.mainColor, ColorManagerColor{}));
    EXPECT_TRUE(sameColor(dotted.secondColor, s));
    // Red is 253 / 255 = 0.992 and drops to 0.792; blue is 38 / 255 = 0.149 and would go below
    // zero, so it becomes 0.
    EXPECT_TRUE(sameColor(dotted.thirdColor, offset(-0.2f, s)));
    // The offset applies to red, green and blue only; lowering alpha as well would give 0.8.
    EXPECT_FLOAT_EQ(dotted.thirdColor.alpha, 1.0f);
    EXPECT_TRUE(dotted.hasOuterBorder);
    EXPECT_FLOAT_EQ(dotted.darkeningFactor, 0.15f);

    ASSERT_NE(added.bombBodyTheme, nullptr);
    const CrateBodyTheme& bomb = *added.bombBodyTheme;
    EXPECT_TRUE(bomb.isExplosive);
    EXPECT_FLOAT_EQ(bomb.darkeningFactor, 0.2f);
    EXPECT_TRUE(sameColor(bomb.mainColor, s));
    // The bomb takes its lighter and darker shades from the base colour: 116 / 255 = 0.455 becomes
    // 0.535 here and 0.355 in the fifth colour.
    EXPECT_TRUE(sameColor(bomb.secondColor, offset(0.08f, p)));
    EXPECT_TRUE(sameColor(bomb.thirdColor, p));
    EXPECT_TRUE(sameColor(bomb.fourthColor, white(1.0f)));
    EXPECT_TRUE(sameColor(bomb.fifthColor, offset(-0.1f, p)));

    ASSERT_NE(added.plimoBodyTheme, nullptr);
    const SolidBodyTheme& plimo = *added.plimoBodyTheme;
    EXPECT_FALSE(plimo.hasOuterBorder);
    EXPECT_EQ(plimo.borderStyle, 2);
    EXPECT_EQ(plimo.patternKind, 6);
    EXPECT_TRUE(plimo.omitsInnerLine);
    // The switch colour itself at alpha 0.6, so only the transparency differs from the bomb's main
    // colour.
    EXPECT_TRUE(sameColor(plimo.mainColor, ColorManagerColor{s.red, s.green, s.blue, 0.6f}));
    EXPECT_TRUE(sameColor(plimo.secondColor, offset(-0.2f, s)));
    EXPECT_TRUE(sameColor(plimo.thirdColor, ColorManagerColor{}));
    EXPECT_TRUE(sameColor(plimo.fourthColor, white(0.2f)));
}

// Lowering stops at 0: 0x26 / 255 − 0.2 is below zero.
TEST(Theme, LoweredSwitchColourStopsAtZero) {
    Theme theme;
    theme.addSwitchThemeWithSwitchColor("fd3f26", "000000");
    const DottedBodyTheme& dotted = *theme.switchThemes[0]->dottedBodyTheme;
    EXPECT_NEAR(dotted.thirdColor.red, 253.0f / 255.0f - 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(dotted.thirdColor.blue, 0.0f);
    // The base colour is black here, so the bomb's darker shade, 0 − 0.1, must also stop at 0.
    EXPECT_FLOAT_EQ(theme.switchThemes[0]->bombBodyTheme->fifthColor.red, 0.0f);
}

TEST(Theme, PhysicsPaintersAndTheirHeavyCopies) {
    Theme theme;
    theme.createPhysicsThemes();
    // Called second because the heavy painters repeat the pattern and border of the plain ones and
    // darken their colours.
    theme.createHeavyPhysicsThemes();

    const SolidBodyTheme& brown = *theme.cuttablePhysicsBodyTheme;
    EXPECT_EQ(brown.patternKind, 3);
    EXPECT_EQ(brown.borderStyle, 1);
    EXPECT_FALSE(brown.hasOuterBorder);
    EXPECT_TRUE(sameColor(brown.mainColor, hex("dd8c3e")));
    EXPECT_TRUE(sameColor(brown.thirdColor, offset(-0.1f, hex("ad6927"))));
    const SolidBodyTheme& grey = *theme.physicsBodyTheme;
    EXPECT_EQ(grey.patternKind, 7);
    EXPECT_TRUE(sameColor(grey.fourthColor, hex("8e9399")));
    EXPECT_TRUE(sameColor(grey.fifthColor, hex("bbc0c8")));

    const SolidBodyTheme& heavyBrown = *theme.heavyCuttablePhysicsBodyTheme;
    EXPECT_EQ(heavyBrown.patternKind, 3);
    EXPECT_EQ(heavyBrown.borderStyle, 1);
    EXPECT_FALSE(heavyBrown.hasOuterBorder);
    const ColorManagerColor light = hex("dd8c3e");
    // Each channel is scaled by 0.55 while alpha stays 1: red 221 / 255 = 0.867 becomes 0.477.
    EXPECT_TRUE(sameColor(heavyBrown.mainColor, ColorManagerColor{0.55f * light.red, 0.55f * light.green,
                                                                  0.55f * light.blue, 1.0f}));
    // An all-zero light colour becomes black at alpha 0.45.
    EXPECT_TRUE(sameColor(heavyBrown.fourthColor, ColorManagerColor{0.0f, 0.0f, 0.0f, 0.45f}));
    EXPECT_TRUE(sameColor(heavyBrown.fifthColor, ColorManagerColor{0.0f, 0.0f, 0.0f, 0.45f}));

    const SolidBodyTheme& heavyGrey = *theme.heavyPhysicsBodyTheme;
    EXPECT_EQ(heavyGrey.patternKind, 7);
    const ColorManagerColor greyFifth = hex("bbc0c8");
    // The grey painter has a fifth colour of its own, so its heavy copy scales it, 0.733 to 0.403
    // in red, instead of turning it into translucent black as for the brown one.
    EXPECT_TRUE(sameColor(
        heavyGrey.fifthColor,
        ColorManagerColor{0.55f * greyFifth.red, 0.55f * greyFifth.green, 0.55f * greyFifth.blue, 1.0f}));
}

TEST(Theme, SpecialBodyPainters) {
    Theme theme;
    theme.createBulletExclusiveBodyTheme();
    theme.createPoisonBodyTheme();
    theme.createBalloonBodyThemes();

    struct Case {
        const SolidBodyTheme* painter;
        int kind;
    };
    // All four share the border settings and differ in pattern; the two balloons use the same
    // pattern and are told apart by their colours.
    for (const Case& c :
         {Case{theme.bulletExclusiveBodyTheme.get(), 6}, Case{theme.poisonBodyTheme.get(), 12},
          Case{theme.balloonBodyTheme.get(), 11}, Case{theme.cuttableBalloonBodyTheme.get(), 11}}) {
        // Ends the test on a missing painter, before the checks below dereference it.
        ASSERT_NE(c.painter, nullptr);
        EXPECT_EQ(c.painter->patternKind, c.kind);
        EXPECT_EQ(c.painter->borderStyle, 1);
        EXPECT_FALSE(c.painter->hasOuterBorder);
    }

    EXPECT_TRUE(sameColor(theme.bulletExclusiveBodyTheme->mainColor, white(0.3f)));
    EXPECT_TRUE(sameColor(theme.bulletExclusiveBodyTheme->secondColor, ColorManagerColor{}));
    EXPECT_TRUE(sameColor(theme.bulletExclusiveBodyTheme->thirdColor, white(1.0f)));
    EXPECT_TRUE(sameColor(theme.bulletExclusiveBodyTheme->fourthColor, white(0.2f)));

    const ColorManagerColor poison = hex("66a529");
    EXPECT_TRUE(sameColor(theme.poisonBodyTheme->mainColor,
                          ColorManagerColor{poison.red, poison.green, poison.blue, 0.5f}));
    EXPECT_TRUE(sameColor(theme.poisonBodyTheme->thirdColor, hex("5d803b")));
    EXPECT_TRUE(sameColor(theme.poisonBodyTheme->fourthColor, white(0.4f)));

    const ColorManagerColor b = hex("e042fc");
    const ColorManagerColor balloon{b.red, b.green, b.blue, 0.6f};
    EXPECT_TRUE(sameColor(theme.balloonBodyTheme->mainColor, balloon));
    EXPECT_TRUE(sameColor(theme.balloonBodyTheme->secondColor, hex("82868d")));
    EXPECT_TRUE(sameColor(theme.balloonBodyTheme->thirdColor, offset(-0.1f, hex("82868d"))));
    EXPECT_TRUE(sameColor(theme.cuttableBalloonBodyTheme->mainColor, balloon));
    EXPECT_TRUE(sameColor(theme.cuttableBalloonBodyTheme->secondColor, ColorManagerColor{}));
    // Darkened from the opaque b, not from the translucent balloon colour, so this shade keeps
    // full alpha. The plain balloon uses a fixed grey for its second and third colours instead.
    EXPECT_TRUE(sameColor(theme.cuttableBalloonBodyTheme->thirdColor, offset(-0.2f, b)));
    EXPECT_TRUE(sameColor(theme.cuttableBalloonBodyTheme->fourthColor, white(0.4f)));
}

// Changes made to a painter by hand do not survive another call of its builder: the pattern set to
// 1 is back at 7.
TEST(Theme, BuildersReplaceTheirPainters) {
    Theme theme;
    theme.createPhysicsThemes();
    theme.physicsBodyTheme->patternKind = 1;
    theme.createPhysicsThemes();
    EXPECT_EQ(theme.physicsBodyTheme->patternKind, 7);
}

}  // namespace
