/*
 * Checks the arithmetic that turns a single height into a character's part sizes, margins and
 * template positions, and which fields copy() carries over. No texture is loaded and nothing is
 * drawn, so plain tests without an engine fixture are enough. The full set of numbers is written
 * out for a height of 120, and other heights cover rounding, repeated calls and the way back from
 * a width.
 */
#include "themes/character/CharacterTheme.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The checks sit inside the helper, so a failure reports the helper's line; the name passed as
// what tells which part was wrong.
void expectSize(const eng::Size& actual, float width, float height, const char* what) {
    EXPECT_FLOAT_EQ(actual.width, width) << what;
    EXPECT_FLOAT_EQ(actual.height, height) << what;
}

void expectPoint(const eng::Vec2& actual, float x, float y, const char* what) {
    EXPECT_FLOAT_EQ(actual.x, x) << what;
    EXPECT_FLOAT_EQ(actual.y, y) << what;
}

TEST(CharacterThemeSizes, HeightOf120GivesThePartSizesAndMargins) {
    CharacterTheme theme;
    theme.updateSizes(120.0f);

    EXPECT_FLOAT_EQ(theme.height, 120.0f);
    // 0.45 × 120 = 54, and the arm width below is a fifth of that, 10.8.
    EXPECT_FLOAT_EQ(theme.width, 54.0f);
    EXPECT_FLOAT_EQ(theme.armWidth, 10.8f);
    expectSize(theme.armSize, 10.8f, 24.0f, "arm");
    expectSize(theme.foreArmSize, 10.8f, 24.0f, "forearm");
    expectSize(theme.legSize, 10.8f, 21.0f, "leg");
    expectSize(theme.bottomLegSize, 10.8f, 21.0f, "lower leg");
    expectSize(theme.bodySize, 43.2f, 47.112f, "body");
    expectSize(theme.headSize, 28.08f, 30.888f, "head");
    // 3.5 × 10.8 = 37.8 rounds to 38. The height is three times the rounded side, 114, and not 3 ×
    // 37.8 = 113.4.
    expectSize(theme.weaponSize, 38.0f, 114.0f, "weapon");
    expectSize(theme.throwingStarSize, 16.2f, 16.2f, "throwing star");
    EXPECT_FLOAT_EQ(theme.throwingStarMargin, 4.05f);
    for (float margin : {theme.headMargin, theme.legMargin, theme.bottomLegMargin, theme.armMargin,
                         theme.foreArmMargin, theme.bodyMargin}) {
        EXPECT_FLOAT_EQ(margin, 10.0f);
    }
    // Head, body and the two leg segments stack up to the whole height.
    EXPECT_FLOAT_EQ(theme.headSize.height + theme.bodySize.height + 2.0f * theme.legSize.height, 120.0f);
}

TEST(CharacterThemeSizes, HeightOf120PlacesTheTemplateRegions) {
    CharacterTheme theme;
    theme.updateSizes(120.0f);

    // Regions include a margin of 10 on each side. The front arm column is 10.8 + 20 = 30.8 wide,
    // so the body starts there; the body takes 43.2 + 20 = 63.2, so the back arm starts at 94.
    // Downwards, the forearms start at 24 + 20 = 44, the legs at 47.112 + 20 = 67.112 and the
    // lower legs 41 further on.
    expectPoint(theme.bodyOrigin, 30.8f, 0.0f, "body");
    expectPoint(theme.frontArmOrigin, 0.0f, 0.0f, "front arm");
    expectPoint(theme.frontForeArmOrigin, 0.0f, 44.0f, "front forearm");
    expectPoint(theme.backArmOrigin, 94.0f, 0.0f, "back arm");
    expectPoint(theme.backForeArmOrigin, 94.0f, 44.0f, "back forearm");
    expectPoint(theme.frontLegOrigin, 30.8f, 67.112f, "front leg");
    expectPoint(theme.frontBottomLegOrigin, 30.8f, 108.112f, "front lower leg");
    expectPoint(theme.backLegOrigin, 63.2f, 67.112f, "back leg");
    expectPoint(theme.backBottomLegOrigin, 63.2f, 108.112f, "back lower leg");
}

// The weapon side is 3.5 arm widths rounded half away from zero.
TEST(CharacterThemeSizes, WeaponSideIsRoundedToAWholePoint) {
    struct Case {
        float height;
        float side;
    };
    // 100: 3.5 × 9 = 31.5 rounds up; 90: 3.5 × 8.1 = 28.35 rounds down; 40: 3.5 × 3.6 = 12.6 rounds up.
    for (const Case& c : {Case{100.0f, 32.0f}, Case{90.0f, 28.0f}, Case{40.0f, 13.0f}}) {
        CharacterTheme theme;
        theme.updateSizes(c.height);
        expectSize(theme.weaponSize, c.side, 3.0f * c.side, "weapon");
    }
}

TEST(CharacterThemeSizes, LaterCallReplacesEverySize) {
    CharacterTheme theme;
    theme.updateSizes(120.0f);
    theme.updateSizes(60.0f);
    // A theme sized once serves as the reference: any value left over from the first call would
    // differ from it. Both run the same calculation on the same input, so exact comparison works.
    CharacterTheme fresh;
    fresh.updateSizes(60.0f);

    EXPECT_FLOAT_EQ(theme.width, 27.0f);
    EXPECT_EQ(theme.bodySize, fresh.bodySize);
    EXPECT_EQ(theme.headSize, fresh.headSize);
    EXPECT_EQ(theme.weaponSize, fresh.weaponSize);
    EXPECT_EQ(theme.backBottomLegOrigin, fresh.backBottomLegOrigin);
    EXPECT_FLOAT_EQ(theme.bodyMargin, 5.0f);
}

// A portrait d wide asks for height d / 0.45.
TEST(CharacterThemeSizes, PortraitWidthComesBackFromItsHeight) {
    CharacterTheme theme;
    // 80 / 0.45 is about 177.78, and 0.45 times that is 80 again, up to float rounding.
    theme.updateSizes(80.0f / 0.45f);
    EXPECT_FLOAT_EQ(theme.width, 80.0f);
}

TEST(CharacterThemeCopy, CarriesOnlyTheKillerFlagAndTheBodyPictures) {
    // The fields are given values that differ from a new theme's defaults, so a carried field can
    // be told from one that was left alone.
    CharacterTheme skin;
    skin.type = "killer_tarvo";
    skin.killer = true;
    skin.bodyPicture = "tarvo_body.png";
    skin.headPicture = "killer_tarvo_head.png";
    skin.deadHeadPicture = "dead.png";
    skin.weaponPicture = "pipe.png";
    skin.bloodColor = {0.5f, 0.1f, 0.1f, 1.0f};
    skin.bleeds = false;
    skin.effectColor = {0.1f, 0.2f, 0.3f, 1.0f};
    skin.updateSizes(120.0f);

    // The caller owns the object that copy() returns; the unique_ptr deletes it.
    std::unique_ptr<CharacterTheme> copy(skin.copy());
    EXPECT_TRUE(copy->killer);
    EXPECT_EQ(copy->bodyPicture, "tarvo_body.png");
    EXPECT_EQ(copy->headPicture, "killer_tarvo_head.png");
    EXPECT_EQ(copy->deadHeadPicture, "dead.png");
    EXPECT_EQ(copy->type, "");
    // This and the checks after it expect a new theme's defaults, not the values set on skin.
    EXPECT_EQ(copy->weaponPicture, "katana.png");
    EXPECT_FLOAT_EQ(copy->bloodColor.red, 0.0f);
    EXPECT_FLOAT_EQ(copy->bloodColor.alpha, 0.0f);
    EXPECT_TRUE(copy->bleeds);
    EXPECT_EQ(copy->effectColor, eng::Color4F(1.0f, 1.0f, 1.0f, 1.0f));
    // Sizes are not carried over, so a copy needs its own updateSizes() call before it can be used
    // for drawing.
    EXPECT_EQ(copy->bodySize, eng::Size());
    EXPECT_FLOAT_EQ(copy->height, 0.0f);
}

}  // namespace
