// The built-in level themes, in list order (the order of `themeForIndex`).
#include "core/colors/ColorManager.h"
#include "themes/manager/ThemeManager.h"

#include <vector>

using Utils::ColorManager;
using Utils::ColorManagerColor;

namespace {

// One row of the level catalogue, copied field by field into a Theme by `addLevelThemes`. The
// colours are six-digit hex texts without a leading sign. `type` is the number `themeForType`
// searches for, so it must be unique: with a duplicate, only the earlier row would be found.
struct LevelThemeRow {
    const char* name;
    ThemeType type;
    // A localization key, not the text shown: `nameSwitch` turns it into upper-cased text.
    const char* displayNameKey;
    const char* backgroundPicture;
    // The type text of an entry in `characters`. A misspelt one raises no error, because
    // `characterForType` then answers the first character.
    const char* character;
    const char* backgroundColor;
    const char* ground1;
    const char* ground2;
    const char* ground3;
};

// Built on the first call and shared by reference afterwards. Row order is visible outside: the
// first row, Japan, is what `themeForType` and `themeForIndex` fall back to, and inserting a row
// shifts each later index. Easter repeats Forest's picture and colours and differs in its
// character; its type 2 is in neither page list of ThemeManager.
const std::vector<LevelThemeRow>& levelThemeRows() {
    static const std::vector<LevelThemeRow> rows = {
        {"Japan", 1, "Japan", "background_japan_8.png", "tarvo", "fdc500", "684231", "019f54", "8dbf46"},
        {"Japan 2", 18, "Japan II", "background_japan_9.png", "samurai", "fca0b9", "584a44", "019f74",
         "3dcea7"},
        {"Castle", 11, "Fortress", "background_castle.png", "armor", "3ecdff", "59666c", "7c8e95", "c0ced4"},
        {"Pirate", 16, "Pirate Ship", "background_pirate.png", "pirate", "00e0ff", "765140", "d19d60",
         "efd8bd"},
        {"City", 9, "City", "background_city_night.png", "punk", "424e70", "555f6c", "6d7b89", "9da8b5"},
        {"City ||", 0, "City2", "background_city.png", "gangster", "24d6ff", "59666c", "7c8e95", "c0ced4"},
        {"Forest", 13, "Forest", "background_forest.png", "lumberjack", "00e0ff", "534536", "78944a",
         "a8cc6d"},
        {"Prehistory", 22, "Prehistory", "background_prehistory.png", "caveman", "ffd94e", "663f30", "669f2a",
         "8cc84d"},
        {"Rome", 23, "Rome", "background_rome.png", "roman", "24d6ff", "f7f0cc", "c18f6d", "a67c60"},
        {"Sea", 8, "Beach", "background_sea.png", "swimmer", "00e0ff", "f1ea9b", "f7c869", "f6f0ac"},
        {"Graveyard", 5, "Graveyard", "background_graveyard.png", "zombie", "9b69b1", "5e656e", "65765c",
         "7e966b"},
        {"Western", 7, "Far West", "background_western.png", "cowboy", "ffad3c", "edd38d", "ceb570",
         "f4dc9c"},
        {"Vampire", 17, "Vampire Castle", "background_vampire.png", "vampire", "65616f", "49464f", "302e37",
         "a8a5b4"},
        {"Mars", 10, "Unknown Planet", "background_mars.png", "martian", "89e66c", "f1963c", "e27c39",
         "f1963c"},
        {"Snow Forest", 14, "Snow Forest", "background_snow_forest.png", "trapper", "94a9ae", "493d32",
         "ffffff", "eeeeee"},
        {"Circus", 15, "Circus", "background_circus.png", "clown", "152d59", "e6d9b2", "9d8565", "c1a98a"},
        {"Prison", 20, "Penitentiary", "background_prison.png", "prisoner", "9eddea", "6f6359", "393732",
         "000000"},
        {"Egypt", 12, "Pyramid", "background_egypt.png", "mummy", "877755", "fae275", "895d3d", "b68968"},
        {"Viking", 21, "Drakkar", "background_viking.png", "viking", "a0cbd5", "765140", "d18d60", "f2c7ab"},
        {"Laboratory", 24, "Laboratory", "background_laboratory.png", "rick", "5d6776", "657080", "828ea0",
         "a9b6c9"},
        {"Easter", 2, "Easter", "background_forest.png", "happy_tree", "00e0ff", "534536", "78944a",
         "a8cc6d"},
    };
    return rows;
}

// Gives the struct form of a colour. Fields such as `highlightColor` are filled through
// `colorForHex` instead, so the two calls are not interchangeable.
ColorManagerColor hex(const char* text) {
    return ColorManager::colorStructForHex(text);
}

// Fills the five colour slots in argument order and hands ownership to the caller. Bombs and plain
// crates share this type; `explosive` tells them apart.
std::unique_ptr<CrateBodyTheme> crate(bool explosive, ColorManagerColor c1, ColorManagerColor c2,
                                      ColorManagerColor c3, ColorManagerColor c4, ColorManagerColor c5) {
    auto painter = std::make_unique<CrateBodyTheme>();
    painter->isExplosive = explosive;
    painter->mainColor = c1;
    painter->secondColor = c2;
    painter->thirdColor = c3;
    painter->fourthColor = c4;
    painter->fifthColor = c5;
    return painter;
}

}  // namespace

// Needs `characters` to be filled already, since each theme stores a plain pointer into it and
// would get null from an empty list. Each call appends the whole catalogue again, so it belongs to
// construction only.
void ThemeManager::addLevelThemes() {
    for (const LevelThemeRow& row : levelThemeRows()) {
        auto theme = std::make_unique<Theme>();
        theme->name = row.name;
        theme->type = row.type;
        theme->displayName = nameSwitch(row.displayNameKey);
        theme->backgroundPicture = row.backgroundPicture;
        theme->character = characterForType(row.character);

        theme->highlightColor = ColorManager::colorForHex("ffc000");
        theme->buttonColor = ColorManager::colorForHex("ffffff");
        theme->setMenuTextColor(ColorManager::colorForHex("000000"));

        theme->pinColor = hex("000000");
        theme->ropeColor = hex("a8acb2");
        // Derived from `ropeColor`, so it must follow that assignment. On a 0 to 1 scale the red
        // part a8 is about 0.66 and its shade about 0.46.
        theme->ropeShadeColor = ColorManager::addOffsetToComponentsOfColorStruct(-0.2f, theme->ropeColor);
        theme->cuttableRopeColor = hex("dd8c3e");
        theme->cuttableRopeShadeColor =
            ColorManager::addOffsetToComponentsOfColorStruct(-0.2f, theme->cuttableRopeColor);
        theme->backgroundColor = hex(row.backgroundColor);

        theme->groundBodyTheme = std::make_unique<SolidBodyTheme>();
        // Refers to the object owned by the theme, so it stays valid while the colours are filled
        // in below.
        SolidBodyTheme& ground = *theme->groundBodyTheme;
        ground.borderStyle = 1;
        ground.patternKind = 10;
        ground.mainColor = hex(row.ground1);
        ground.secondColor = hex(row.ground2);
        ground.thirdColor = hex(row.ground3);
        // The fourth ground colour has no column in the row: it is the main colour darkened by
        // 0.07, and so must be set after `mainColor`.
        ground.fourthColor = ColorManager::addOffsetToComponentsOfColorStruct(-0.07f, ground.mainColor);

        // These builders take no arguments, so anything they need from the row must be in the
        // theme's fields before they run.
        theme->createPhysicsThemes();
        theme->createHeavyPhysicsThemes();
        theme->createBulletExclusiveBodyTheme();
        theme->createPoisonBodyTheme();
        theme->createBalloonBodyThemes();

        theme->cuttableBombBodyTheme =
            crate(true, hex("b92121"), hex("e43a3a"), hex("d52424"), hex("ffffff"), hex("a12626"));
        const ColorManagerColor grey = hex("747474");
        // Only the main colour is red here. The second and fifth colours are one grey shifted up
        // by 0.08 and down by 0.1: 74 is about 0.45, giving about 0.53 and 0.35.
        theme->bombBodyTheme =
            crate(true, hex("e43a3a"), ColorManager::addOffsetToComponentsOfColorStruct(0.08f, grey), grey,
                  hex("ffffff"), ColorManager::addOffsetToComponentsOfColorStruct(-0.1f, grey));

        // Red, blue, purple, green, the same order as in `createEditorTheme`. Keep both lists in
        // step so that a switch has the same hue in the editor and in the level.
        theme->addSwitchThemeWithSwitchColor("fd3f26", "747474");
        theme->addSwitchThemeWithSwitchColor("2654fd", "747474");
        theme->addSwitchThemeWithSwitchColor("be26fd", "747474");
        theme->addSwitchThemeWithSwitchColor("5cdf42", "747474");

        // The fourth slot gets a default-constructed colour, where both bombs pass white.
        theme->crateBodyTheme =
            crate(false, hex("b36621"), hex("e7963a"), hex("d37b2e"), ColorManagerColor{}, hex("9f5a1c"));

        theme->bulletColor = hex("000000");
        theme->aimLineColor = hex("ff0000");
        theme->shootIndicatorColor = ColorManager::colorForHex("000000");
        theme->explosionColorA = hex("484848");
        theme->explosionColorB = hex("484848");

        theme->explosionGradient = std::make_unique<Utils::GradientManager>();
        theme->explosionGradient->initWithStartColorStruct(hex("ffef6a"), hex("f98e30"), 50);

        // Ownership moves to the manager and `theme` is empty afterwards. Growing the vector moves
        // the owning pointers, not the themes, so plain pointers to earlier themes stay valid.
        themes.push_back(std::move(theme));
    }
}
