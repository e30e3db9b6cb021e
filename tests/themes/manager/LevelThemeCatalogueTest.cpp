/*
 * Pins the 21 level themes of the catalogue: their order, names, types, characters, colours and
 * the painters that draw their bodies. Each theme points at a character in the manager's list, so
 * the tests compare addresses with what characterForType returns. Values common to all themes are
 * checked in loops over the whole list, while values of single themes come from small tables keyed
 * by list position. Derived shades are expected as a base colour with a fixed amount added or
 * taken away, through the raised and lowered helpers.
 */
#include "CatalogueTestSupport.h"

#include "core/localization/LocalizationManager.h"

#include <set>
#include <vector>

namespace {

using catalogue_test::Catalogue;
using catalogue_test::hex;
using catalogue_test::sameColor;
using Utils::ColorManager;

// Takes a positive amount and negates it, so lowered(0.2f, ...) subtracts 0.2 from the components.
// The calculation is left to ColorManager, so it limits the result in the same way as elsewhere.
Utils::ColorManagerColor lowered(float amount, const char* text) {
    return ColorManager::addOffsetToComponentsOfColorStruct(-amount, hex(text));
}

Utils::ColorManagerColor raised(float amount, const char* text) {
    return ColorManager::addOffsetToComponentsOfColorStruct(amount, hex(text));
}

TEST_F(Catalogue, LevelThemesInListOrder) {
    struct Row {
        const char* name;
        // The type is a separate number from the list position: Japan is type 1 at position 0, and
        // "City ||" is type 0 at position 5.
        ThemeType type;
        const char* character;
        const char* background;
    };
    // A few rows of the table, including the ones that reuse another theme's picture or ground.
    const std::vector<std::pair<size_t, Row>> rows = {
        {0, {"Japan", 1, "tarvo", "background_japan_8.png"}},
        {1, {"Japan 2", 18, "samurai", "background_japan_9.png"}},
        {5, {"City ||", 0, "gangster", "background_city.png"}},
        {13, {"Mars", 10, "martian", "background_mars.png"}},
        {19, {"Laboratory", 24, "rick", "background_laboratory.png"}},
        {20, {"Easter", 2, "happy_tree", "background_forest.png"}},
    };
    // The first member of the pair is the position in themes and the second the expected row.
    for (const auto& entry : rows) {
        const Theme& theme = *manager().themes[entry.first];
        SCOPED_TRACE(entry.second.name);
        EXPECT_EQ(theme.name, entry.second.name);
        EXPECT_EQ(theme.type, entry.second.type);
        // Compares addresses, so the theme must share the character from the manager's list. Both
        // sides could fall back to the first character if a type were missing; the next test rules
        // that out.
        EXPECT_EQ(theme.character, manager().characterForType(entry.second.character));
        EXPECT_EQ(theme.backgroundPicture, entry.second.background);
    }
    // "gangster" finds the suited gangster with the pipe, not the second row of that type.
    EXPECT_EQ(manager().themes[5]->character->weaponPicture, "pipe.png");
    EXPECT_TRUE(sameColor(manager().themes[0]->backgroundColor, hex("fdc500")));
    EXPECT_TRUE(sameColor(manager().themes[13]->backgroundColor, hex("89e66c")));
}

// Types have to be unique because themeForType can answer only one theme per type. The set
// collects them as the loop runs, and insert reports false in second for a repeat.
TEST_F(Catalogue, EveryThemeHasItsOwnTypeAndAVictimCharacter) {
    std::set<ThemeType> types;
    for (const auto& theme : manager().themes) {
        SCOPED_TRACE(theme->name);
        EXPECT_TRUE(types.insert(theme->type).second);
        ASSERT_NE(theme->character, nullptr);
        // A key without an entry would have fallen back to the first hero skin.
        EXPECT_FALSE(theme->character->killer);
        // No catalogue theme sets an alternative character, so readers of that field will find
        // null here.
        EXPECT_EQ(theme->alternativeCharacter, nullptr);
    }
    // Lists the complete set of types, which has gaps at 3, 4, 6 and 19. Looking up one of those
    // gives the fallback theme, so a theme added with such a type changes that lookup as well.
    EXPECT_EQ(types, (std::set<ThemeType>{0,  1,  2,  5,  7,  8,  9,  10, 11, 12, 13,
                                          14, 15, 16, 17, 18, 20, 21, 22, 23, 24}));
}

// The key for the shown name differs from the theme's own name: "Japan 2" uses the key "Japan II"
// and "City ||" uses "City2". The expected text comes from the same localization instance, so the
// test does not depend on the active language.
TEST_F(Catalogue, DisplayNamesComeFromTheDisplayNameKeys) {
    LocalizationManager& texts = *LocalizationManager::sharedInstance();
    EXPECT_EQ(manager().themes[1]->displayName, texts.getLocalizedStringUpperCase("Japan II"));
    EXPECT_EQ(manager().themes[5]->displayName, texts.getLocalizedStringUpperCase("City2"));
    EXPECT_EQ(manager().themes[16]->displayName, texts.getLocalizedStringUpperCase("Penitentiary"));
}

TEST_F(Catalogue, EveryThemeHasItsPaintersSwitchesAndSharedColours) {
    for (const auto& owned : manager().themes) {
        const Theme& theme = *owned;
        SCOPED_TRACE(theme.name);
        // The painters have different static types, and a braced list in a range loop needs one
        // common type, hence the casts up to BodyTheme. A catalogue theme has to fill all twelve
        // slots, whereas the editor theme leaves some of them null.
        for (const BodyTheme* painter :
             {static_cast<const BodyTheme*>(theme.bulletExclusiveBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.poisonBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.bombBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.cuttableBombBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.crateBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.balloonBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.cuttableBalloonBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.groundBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.physicsBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.heavyPhysicsBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.cuttablePhysicsBodyTheme.get()),
              static_cast<const BodyTheme*>(theme.heavyCuttablePhysicsBodyTheme.get())}) {
            EXPECT_NE(painter, nullptr);
        }
        ASSERT_NE(theme.explosionGradient, nullptr);
        EXPECT_TRUE(sameColor(theme.explosionGradient->colorStructForStep(0), hex("ffef6a")));
        // The gradient runs over 50 steps counted from 0, so its end colour is at step 49.
        EXPECT_TRUE(sameColor(theme.explosionGradient->colorStructForStep(49), hex("f98e30")));

        // Asserted because the lines below subscript positions 0 to 3.
        ASSERT_EQ(theme.switchThemes.size(), 4u);
        EXPECT_EQ(theme.switchThemeForIndex(0), theme.switchThemes[0].get());
        // An index outside 0 to 3, on either side, answers the last switch theme rather than null
        // or the first, so callers always get a switch theme to draw.
        EXPECT_EQ(theme.switchThemeForIndex(-1), theme.switchThemes[3].get());
        EXPECT_EQ(theme.switchThemeForIndex(4), theme.switchThemes[3].get());
        EXPECT_TRUE(sameColor(theme.switchThemeForIndex(3)->switchColor, hex("5cdf42")));
        const char* switchColors[] = {"fd3f26", "2654fd", "be26fd", "5cdf42"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(sameColor(theme.switchThemes[i]->switchColor, hex(switchColors[i])));
            EXPECT_TRUE(sameColor(theme.switchThemes[i]->baseColor, hex("747474")));
        }

        EXPECT_TRUE(sameColor(theme.highlightColor, hex("ffc000")));
        EXPECT_TRUE(sameColor(theme.buttonColor, hex("ffffff")));
        EXPECT_TRUE(sameColor(theme.menuTextColor, hex("000000")));
        EXPECT_TRUE(sameColor(theme.iconColor, hex("000000")));
        EXPECT_TRUE(sameColor(theme.shootIndicatorColor, hex("000000")));
        EXPECT_TRUE(sameColor(theme.pinColor, hex("000000")));
        EXPECT_TRUE(sameColor(theme.ropeColor, hex("a8acb2")));
        // The shade is the rope colour with 0.2 taken from its components. For the red part a8
        // that is 168 / 255 = 0.659, which becomes 0.459.
        EXPECT_TRUE(sameColor(theme.ropeShadeColor, lowered(0.2f, "a8acb2")));
        EXPECT_TRUE(sameColor(theme.cuttableRopeColor, hex("dd8c3e")));
        EXPECT_TRUE(sameColor(theme.cuttableRopeShadeColor, lowered(0.2f, "dd8c3e")));
        EXPECT_TRUE(sameColor(theme.bulletColor, hex("000000")));
        EXPECT_TRUE(sameColor(theme.aimLineColor, hex("ff0000")));
        EXPECT_TRUE(sameColor(theme.explosionColorA, hex("484848")));
        EXPECT_TRUE(sameColor(theme.explosionColorB, hex("484848")));
        EXPECT_TRUE(sameColor(theme.sliceColor, hex("ffffff")));
    }
}

// Bombs and crates share one painter type and are told apart by isExplosive and their five
// colours. The painters are dereferenced without a check here; the test before this one covers
// their presence.
TEST_F(Catalogue, CratePaintersOfEveryTheme) {
    for (const auto& theme : manager().themes) {
        SCOPED_TRACE(theme->name);
        const CrateBodyTheme& bomb = *theme->bombBodyTheme;
        EXPECT_TRUE(bomb.isExplosive);
        EXPECT_TRUE(sameColor(bomb.mainColor, hex("e43a3a")));
        // The second and fifth colours come from the same grey as the third, one raised by 0.08
        // and the other lowered by 0.1. Changing the base grey means changing all three.
        EXPECT_TRUE(sameColor(bomb.secondColor, raised(0.08f, "747474")));
        EXPECT_TRUE(sameColor(bomb.thirdColor, hex("747474")));
        EXPECT_TRUE(sameColor(bomb.fourthColor, hex("ffffff")));
        EXPECT_TRUE(sameColor(bomb.fifthColor, lowered(0.1f, "747474")));
        EXPECT_FLOAT_EQ(bomb.darkeningFactor, 0.1f);
        EXPECT_TRUE(bomb.hasOuterBorder);
        EXPECT_TRUE(bomb.hasShade);

        const CrateBodyTheme& cuttableBomb = *theme->cuttableBombBodyTheme;
        EXPECT_TRUE(cuttableBomb.isExplosive);
        EXPECT_TRUE(sameColor(cuttableBomb.mainColor, hex("b92121")));
        // The cuttable bomb has a fifth colour of its own, not one derived from the grey.
        EXPECT_TRUE(sameColor(cuttableBomb.fifthColor, hex("a12626")));

        const CrateBodyTheme& crate = *theme->crateBodyTheme;
        EXPECT_FALSE(crate.isExplosive);
        EXPECT_TRUE(sameColor(crate.mainColor, hex("b36621")));
        EXPECT_TRUE(sameColor(crate.secondColor, hex("e7963a")));
        EXPECT_TRUE(sameColor(crate.thirdColor, hex("d37b2e")));
        // The crate leaves its fourth colour at the struct's default, while a bomb has white
        // there.
        EXPECT_TRUE(sameColor(crate.fourthColor, Utils::ColorManagerColor{}));
        EXPECT_TRUE(sameColor(crate.fifthColor, hex("9f5a1c")));
    }
    // Raising and lowering are limited to the 0 to 1 range: 0x74 / 255 + 0.08 and − 0.1.
    const CrateBodyTheme& bomb = *manager().themes[0]->bombBodyTheme;
    // The loop above gets its expected colours from ColorManager itself, so these lines check
    // plain numbers instead: 0.4549 + 0.08 = 0.5349 and 0.4549 - 0.1 = 0.3549.
    EXPECT_NEAR(bomb.secondColor.red, 116.0f / 255.0f + 0.08f, 1e-6f);
    EXPECT_NEAR(bomb.fifthColor.red, 116.0f / 255.0f - 0.1f, 1e-6f);
    EXPECT_FLOAT_EQ(bomb.secondColor.alpha, 1.0f);
}

TEST_F(Catalogue, GroundPaintersTakeEachThemesEarthColours) {
    struct Row {
        size_t index;
        const char* c1;
        const char* c2;
        const char* c3;
    };
    // Themes may share earth colours: positions 2 and 5 have the same three. Position 13 uses one
    // colour for both its main and its third.
    for (const Row& row : {Row{0, "684231", "019f54", "8dbf46"}, Row{2, "59666c", "7c8e95", "c0ced4"},
                           Row{5, "59666c", "7c8e95", "c0ced4"}, Row{13, "f1963c", "e27c39", "f1963c"},
                           Row{16, "6f6359", "393732", "000000"}, Row{20, "534536", "78944a", "a8cc6d"}}) {
        const SolidBodyTheme& ground = *manager().themes[row.index]->groundBodyTheme;
        SCOPED_TRACE(manager().themes[row.index]->name);
        EXPECT_TRUE(sameColor(ground.mainColor, hex(row.c1)));
        EXPECT_TRUE(sameColor(ground.secondColor, hex(row.c2)));
        EXPECT_TRUE(sameColor(ground.thirdColor, hex(row.c3)));
        // The fourth colour is not in the table because it is derived: the main colour with 0.07
        // taken off. A new main colour has to bring a new fourth one with it.
        EXPECT_TRUE(sameColor(ground.fourthColor, lowered(0.07f, row.c1)));
    }
    for (const auto& theme : manager().themes) {
        const SolidBodyTheme& ground = *theme->groundBodyTheme;
        // Border style and pattern are the same for every catalogue theme, so only the colours set
        // one ground apart from another. The editor theme's ground has 0 in both fields.
        EXPECT_EQ(ground.borderStyle, 1) << theme->name;
        EXPECT_EQ(ground.patternKind, 10) << theme->name;
        EXPECT_TRUE(ground.hasOuterBorder) << theme->name;
        EXPECT_FALSE(ground.omitsInnerLine) << theme->name;
    }
}

}  // namespace
