/*
 * Builds the catalogue of looks and answers look-ups in it. The constructor fills the lists in a
 * strict order: swords, shared colours and gradients, hero skins, other characters, the country's
 * blood rule, and last the level themes, which point at characters. The lists own their entries
 * through unique pointers, so the plain pointers handed out survive later additions. Look-ups scan
 * or index these lists and fall back to the first entry. The editor's theme is built separately,
 * on request, and stays outside the lists.
 */
#include "themes/manager/ThemeManager.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/localization/LocalizationManager.h"
#include "core/utils/ApplicationUtils.h"

using Utils::ColorManager;

ThemeManager* ThemeManager::_instance = nullptr;

// The values are theme types for `themeForType`, not positions in `themes`: the second entry, 0,
// is "City ||", which stands at position 5. The last page returns to type 1. Removing an entry
// without lowering `kPageThemeCount` would pad the array with 0, which is itself a real theme.
const ThemeType ThemeManager::levelThemes[kPageThemeCount] = {1,  0,  18, 11, 9,  13, 16, 22, 8,  5, 7,
                                                              17, 10, 14, 15, 20, 23, 12, 21, 24, 1};
// Holds the same values as `levelThemes`, but an edit to one does not reach the other.
const ThemeType ThemeManager::shurikenThemes[kPageThemeCount] = {1,  0,  18, 11, 9,  13, 16, 22, 8,  5, 7,
                                                                 17, 10, 14, 15, 20, 23, 12, 21, 24, 1};

namespace {

// Turns two hex texts into a two-colour gradient; the caller owns the result.
std::unique_ptr<Utils::GradientManager> linearGradient(const char* from, const char* to, int steps) {
    auto gradient = std::make_unique<Utils::GradientManager>();
    gradient->initWithStartColorStruct(ColorManager::colorStructForHex(from),
                                       ColorManager::colorStructForHex(to), steps);
    return gradient;
}

}  // namespace

// `_instance` is set only once the constructor has returned. Nothing run during construction may
// call this, or it would start building another manager without end.
ThemeManager* ThemeManager::sharedInstance() {
    if (!_instance) _instance = new ThemeManager();
    return _instance;
}

ThemeManager::ThemeManager() : ThemeManager(ApplicationUtils::getCurrentCountryCode()) {}

ThemeManager::ThemeManager(const std::string& countryCode) {
    addSwords();
    // Searches by `index` because list order is free. The fallback below needs at least one sword,
    // which `addSwords` provides.
    for (const auto& sword : swords) {
        if (sword->index == 0) {
            swordTheme = sword.get();
            break;
        }
    }
    if (!swordTheme) swordTheme = swords.front().get();

    powerGradient = linearGradient("fed73a", "ff0000", 50);

    yellowColor = ColorManager::colorForHex("ffc000");
    greenColor = ColorManager::colorForHex("93bf36");
    redColorStruct = ColorManager::colorStructForHex("f2232c");
    blueColorStruct = ColorManager::colorStructForHex("2a4ac5");
    // Derived from the struct forms set just above, so both forms of red and blue stay equal when
    // a hex text changes.
    redColor = ColorManager::colorForColorStruct(redColorStruct);
    blueColor = ColorManager::colorForColorStruct(blueColorStruct);

    orangeGradient = linearGradient("ff6c00", "ff0000", 50);
    blueGradient = linearGradient("3cb8e1", "2a4ac5", 50);
    goldGradient = linearGradient("d89407", "ffc000", 30);

    const Utils::ColorManagerColor rainbow[] = {
        ColorManager::colorStructForHex("fd08ff"), ColorManager::colorStructForHex("f11b1b"),
        ColorManager::colorStructForHex("ffc700"), ColorManager::colorStructForHex("aeff0f"),
        ColorManager::colorStructForHex("08bcff")};
    rainbowGradient_ = std::make_unique<Utils::GradientManager>();
    // The count must match the length of the array above.
    rainbowGradient_->initWithColorStructs(rainbow, 5);

    // Hero skins go in first, which makes the first skin the fallback of `characterForType` and
    // `characterForIndex`.
    addHeroSkins();
    // At this point the search covers the hero skins only; if the type were absent, the first skin
    // would be used.
    killerTheme = characterForType("killer_normal");
    addCharacters();

    // Must come after all characters are added and before the country rule, so that the saved
    // colour is the one from before any turn to green.
    for (const auto& character : characters) character->savedBloodColor = character->bloodColor;
    applyCountryRule(countryCode);

    // Comes last because each level theme looks up its character by type.
    addLevelThemes();
}

ThemeManager::~ThemeManager() = default;

std::string ThemeManager::nameSwitch(std::string key) {
    return LocalizationManager::sharedInstance()->getLocalizedStringUpperCase(key, std::string());
}

// The comparison is exact, so "cn" changes nothing. Level themes share these character objects and
// therefore show the changed blood too.
void ThemeManager::applyCountryRule(const std::string& countryCode) {
    if (countryCode != "CN") return;
    const Utils::ColorManagerColor green = ColorManager::colorStructForHex("32da1c");
    for (const auto& character : characters) {
        // Characters that do not bleed keep their colour and gradient.
        if (!character->bleeds) continue;
        character->bloodColor = green;
        // Dropped so that no earlier gradient remains beside the green.
        character->bloodGradient = nullptr;
    }
}

// The other overloads all end here. The returned pointer is for further set-up and must not be
// deleted; it stays valid as the list grows.
CharacterTheme* ThemeManager::addCharacterThemeWithType(std::string type, std::string bodyPicture,
                                                        std::string headPicture, std::string deadHeadPicture,
                                                        std::string blood) {
    characters.push_back(std::make_unique<CharacterTheme>());
    CharacterTheme* theme = characters.back().get();
    theme->type = std::move(type);
    theme->bodyPicture = std::move(bodyPicture);
    theme->headPicture = std::move(headPicture);
    theme->deadHeadPicture = std::move(deadHeadPicture);
    if (!blood.empty()) theme->bloodColor = ColorManager::colorStructForHex(blood);
    return theme;
}

// Base "punk" gives "punk_body.png", "punk_head.png" and "punk_head_dead.png". The third text is
// the blood colour here, whereas in the three-text `addKillerThemeWithType` it is the head
// picture.
CharacterTheme* ThemeManager::addCharacterThemeWithType(std::string type, std::string base,
                                                        std::string blood) {
    return addCharacterThemeWithType(std::move(type), base + "_body.png", base + "_head.png",
                                     base + "_head_dead.png", std::move(blood));
}

CharacterTheme* ThemeManager::addKillerThemeWithType(std::string type, std::string bodyPicture,
                                                     std::string headPicture, std::string blood) {
    // Must happen before `type` is moved away below. Type "killer_normal" with no head picture
    // gives "killer_normal_head.png".
    if (headPicture.empty()) headPicture = type + "_head.png";
    CharacterTheme* theme = addCharacterThemeWithType(
        std::move(type), std::move(bodyPicture), std::move(headPicture), std::string(), std::move(blood));
    theme->killer = true;
    return theme;
}

CharacterTheme* ThemeManager::addKillerThemeWithType(std::string type, std::string bodyPicture,
                                                     std::string headPicture) {
    return addKillerThemeWithType(std::move(type), std::move(bodyPicture), std::move(headPicture), "da1c24");
}

// The head name built here is never empty, so the fallback to the type's name does not apply.
CharacterTheme* ThemeManager::addKillerThemeWithType(std::string type, std::string base) {
    return addKillerThemeWithType(std::move(type), base + "_body.png", base + "_head.png");
}

// Null comes back only from an empty list. An unknown type gives the first character, so a caller
// cannot tell a miss from a match without comparing the type.
CharacterTheme* ThemeManager::characterForType(const std::string& type) const {
    if (characters.empty()) return nullptr;
    for (const auto& character : characters) {
        if (character->type == type) return character.get();
    }
    return characters.front().get();
}

// Scans in list order. Type 19, for example, has no row in the catalogue and gives the first
// theme, Japan.
Theme* ThemeManager::themeForType(ThemeType type) const {
    if (themes.empty()) return nullptr;
    for (const auto& theme : themes) {
        if (theme->type == type) return theme.get();
    }
    return themes.front().get();
}

Theme* ThemeManager::themeForIndex(int32_t index) const {
    if (themes.empty()) return nullptr;
    // The cast folds the negative check into the upper bound: -1 becomes 4294967295, which is past
    // the end and selects the first theme, as index 21 does with 21 themes.
    const auto position = static_cast<uint32_t>(index);
    return position < themes.size() ? themes[position].get() : themes.front().get();
}

CharacterTheme* ThemeManager::characterForIndex(int32_t index) const {
    if (characters.empty()) return nullptr;
    const auto position = static_cast<uint32_t>(index);
    return position < characters.size() ? characters[position].get() : characters.front().get();
}

// Sets only the main colour of each body theme; their other fields keep the constructors' values.
// The result is not added to `themes`, so the look-ups never return it.
void ThemeManager::createEditorTheme() {
    if (editorTheme) return;
    auto theme = std::make_unique<Theme>();

    theme->bombBodyTheme = std::make_unique<CrateBodyTheme>();
    theme->bombBodyTheme->mainColor = ColorManager::colorStructForHex("ff0000");
    theme->balloonBodyTheme = std::make_unique<SolidBodyTheme>();
    theme->balloonBodyTheme->mainColor = ColorManager::colorStructForHex("00ff00");
    theme->poisonBodyTheme = std::make_unique<SolidBodyTheme>();
    theme->poisonBodyTheme->mainColor = ColorManager::colorStructForHex("fff000");
    theme->crateBodyTheme = std::make_unique<CrateBodyTheme>();
    theme->crateBodyTheme->mainColor = ColorManager::colorStructForHex("fff000");
    theme->groundBodyTheme = std::make_unique<SolidBodyTheme>();
    theme->groundBodyTheme->mainColor = ColorManager::colorStructForHex("333333");
    theme->physicsBodyTheme = std::make_unique<SolidBodyTheme>();
    theme->physicsBodyTheme->mainColor = ColorManager::colorStructForHex("aaaaaa");
    theme->cuttablePhysicsBodyTheme = std::make_unique<SolidBodyTheme>();
    theme->cuttablePhysicsBodyTheme->mainColor = ColorManager::colorStructForHex("bf9142");

    // Owned by the manager because the theme holds only a plain pointer to its character.
    editorCharacter_ = std::make_unique<CharacterTheme>();
    editorCharacter_->editorColor = ColorManager::colorForHex("9d0bc2");
    theme->character = editorCharacter_.get();

    theme->pinColor = ColorManager::colorStructForHex("333333");
    theme->backgroundColor = ColorManager::colorStructForHex("8ed434");
    theme->ropeColor = ColorManager::colorStructForHex("333333");
    theme->shootIndicatorColor = ColorManager::colorForHex("fff000");

    // These two also stay outside `characters`, so `characterForType` does not search them.
    editorKillerTheme = std::make_unique<CharacterTheme>();
    editorKillerTheme->type = "killer_editor";
    editorKillerTheme->editorColor = ColorManager::colorForHex("0000ff");
    editorHostageTheme = std::make_unique<CharacterTheme>();
    editorHostageTheme->type = "hostage_editor";
    editorHostageTheme->editorColor = ColorManager::colorForHex("ff76f4");

    theme->addSwitchThemeWithSwitchColor("ff0000", "000000");
    theme->addSwitchThemeWithSwitchColor("0000ff", "000000");
    theme->addSwitchThemeWithSwitchColor("a426fd", "000000");
    theme->addSwitchThemeWithSwitchColor("00ff00", "000000");
    // Stored last, so the check at the top sees a theme only when it is complete.
    editorTheme = std::move(theme);
}

void ThemeManager::drawCirleOfRadius(float radius, eng::Vec2 center, Utils::UCGContext* context, bool fill) {
    // The ellipse calls take a bounding box: centre (10, 20) with radius 3 gives origin (7, 17)
    // and sides of 6.
    const eng::Rect square(center.x - radius, center.y - radius, 2.0f * radius, 2.0f * radius);
    if (fill) {
        Utils::UCGContextFillEllipseInRect(context, square);
    } else {
        Utils::UCGContextStrokeEllipseInRect(context, square);
    }
}
