/*
 * Hands out a level theme's switch themes and background sprites and builds its painters for solid
 * bodies. The helpers at the top make a painter from a pattern number or from another painter; the
 * builders add the colours and store the result in the theme, which owns it. The builders do not
 * depend on each other, except that the heavy ones read what `createPhysicsThemes` stored. Switch
 * themes keep the order in which they are added, and look-ups go by that position.
 */
#include "themes/level/Theme.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "engine/draw2d/Sprite.h"
#include "themes/pictures/ThemePictures.h"

using Utils::ColorManager;
using Utils::ColorManagerColor;

namespace {

ColorManagerColor hex(const char* text) {
    return ColorManager::colorStructForHex(text);
}

ColorManagerColor lowered(float amount, ColorManagerColor color) {
    return ColorManager::addOffsetToComponentsOfColorStruct(-amount, color);
}

constexpr ColorManagerColor white(float alpha) {
    return ColorManagerColor{1.0f, 1.0f, 1.0f, alpha};
}

// Colours are left at the painter's defaults, so each builder has to set the ones it needs;
// several builders set only some of the five.
std::unique_ptr<SolidBodyTheme> plainSolid(int patternKind) {
    auto painter = std::make_unique<SolidBodyTheme>();
    painter->hasOuterBorder = false;
    painter->borderStyle = 1;
    painter->patternKind = patternKind;
    return painter;
}

// The heavy look of a light painter: every colour mixed with black, 55 % of the light colour kept
// (alpha included).
std::unique_ptr<SolidBodyTheme> heavyCopy(const SolidBodyTheme& light) {
    auto painter = std::make_unique<SolidBodyTheme>();
    painter->hasOuterBorder = light.hasOuterBorder;
    painter->patternKind = light.patternKind;
    painter->borderStyle = light.borderStyle;
    const ColorManagerColor black = hex("000000");
    // A red of "a8", about 0.66, comes out near 0.36.
    painter->mainColor = ColorManager::addColorToColorWithAlpa(light.mainColor, black, 0.55f);
    painter->secondColor = ColorManager::addColorToColorWithAlpa(light.secondColor, black, 0.55f);
    painter->thirdColor = ColorManager::addColorToColorWithAlpa(light.thirdColor, black, 0.55f);
    painter->fourthColor = ColorManager::addColorToColorWithAlpa(light.fourthColor, black, 0.55f);
    painter->fifthColor = ColorManager::addColorToColorWithAlpa(light.fifthColor, black, 0.55f);
    return painter;
}

}  // namespace

Theme::Theme() = default;

void Theme::setMenuTextColor(const eng::Color4F& color) {
    // Each call overwrites `iconColor`, so an icon colour of its own has to be assigned after
    // this.
    menuTextColor = color;
    iconColor = color;
}

SwitchTheme* Theme::switchThemeForIndex(int32_t index) const {
    if (switchThemes.empty()) return nullptr;
    // The sign is tested before the cast, as -1 would turn into a huge index. With three switch
    // themes, both -1 and 5 give the third.
    if (index < 0 || static_cast<size_t>(index) >= switchThemes.size()) return switchThemes.back().get();
    return switchThemes[static_cast<size_t>(index)].get();
}

void Theme::addSwitchThemeWithSwitchColor(const std::string& switchColor, const std::string& baseColor) {
    switchThemes.push_back(std::make_unique<SwitchTheme>());
    SwitchTheme& added = *switchThemes.back();
    // Both colours have to be in place before the three create calls, which derive their painters
    // from them.
    added.baseColor = ColorManager::colorForHex(baseColor);
    added.switchColor = ColorManager::colorForHex(switchColor);
    added.createDottedBodyFromSwitchColors();
    added.createSwitchBombThemeFromSwitchColors();
    added.createPlimoBodyThemeFromSwitchColors();
}

eng::Sprite* Theme::backgroundImageOfWidth(int width) const {
    return backgroundImageOfWidth(width, 1.0f);
}

eng::Sprite* Theme::backgroundImageOfWidth(int, float scale) const {
    if (backgroundPicture.empty()) return nullptr;
    eng::Sprite* sprite = ThemePictures::sprite(backgroundPicture);
    // The scale is set even when it is 1; a null sprite is passed on to the caller.
    if (sprite) sprite->setScale(scale);
    return sprite;
}

eng::Sprite* Theme::notCachedBackgroundImageOfWidth(int) const {
    return nullptr;
}

eng::Sprite* Theme::notCachedBackgroundImageOfWidth(int, float) const {
    return nullptr;
}

eng::Sprite* Theme::cachedBackgroundImageOfWidth(int) const {
    return nullptr;
}

void Theme::loadBackgroundImageOfWidthAsync(int, float) {}

void Theme::drawCoinInContext(ForwardRefPtr<Utils::UCGContext>, const eng::Rect&, bool) {}

void Theme::createPhysicsThemes() {
    cuttablePhysicsBodyTheme = plainSolid(3);
    cuttablePhysicsBodyTheme->mainColor = hex("dd8c3e");
    cuttablePhysicsBodyTheme->secondColor = hex("ad6927");
    // The third colour is the second one darkened, so the two hex texts have to be changed
    // together.
    cuttablePhysicsBodyTheme->thirdColor = lowered(0.1f, hex("ad6927"));

    physicsBodyTheme = plainSolid(7);
    physicsBodyTheme->mainColor = hex("a8acb2");
    physicsBodyTheme->secondColor = hex("82868d");
    physicsBodyTheme->thirdColor = lowered(0.1f, hex("82868d"));
    physicsBodyTheme->fourthColor = hex("8e9399");
    physicsBodyTheme->fifthColor = hex("bbc0c8");
}

void Theme::createHeavyPhysicsThemes() {
    // The copies are snapshots: running `createPhysicsThemes` again, or recolouring a light
    // painter, does not reach them until this runs again.
    heavyCuttablePhysicsBodyTheme = heavyCopy(*cuttablePhysicsBodyTheme);
    heavyPhysicsBodyTheme = heavyCopy(*physicsBodyTheme);
}

void Theme::createBulletExclusiveBodyTheme() {
    bulletExclusiveBodyTheme = plainSolid(6);
    bulletExclusiveBodyTheme->mainColor = white(0.3f);
    bulletExclusiveBodyTheme->thirdColor = white(1.0f);
    bulletExclusiveBodyTheme->fourthColor = white(0.2f);
}

void Theme::createPoisonBodyTheme() {
    poisonBodyTheme = plainSolid(12);
    poisonBodyTheme->mainColor =
        ColorManager::colorStructForColorWithAlpha(ColorManager::colorForHex("66a529"), 0.5f);
    poisonBodyTheme->thirdColor = hex("5d803b");
    poisonBodyTheme->fourthColor = white(0.4f);
}

void Theme::createBalloonBodyThemes() {
    const eng::Color4F balloon = ColorManager::colorForHex("e042fc");

    balloonBodyTheme = plainSolid(11);
    balloonBodyTheme->mainColor = ColorManager::colorStructForColorWithAlpha(balloon, 0.6f);
    balloonBodyTheme->secondColor = hex("82868d");
    balloonBodyTheme->thirdColor = lowered(0.1f, hex("82868d"));
    balloonBodyTheme->fourthColor = white(0.4f);

    cuttableBalloonBodyTheme = plainSolid(11);
    cuttableBalloonBodyTheme->mainColor = ColorManager::colorStructForColorWithAlpha(balloon, 0.6f);
    // Unlike the plain balloon, which takes a grey here, the cuttable one uses the balloon colour
    // lowered by 0.2: green goes from about 0.26 to about 0.06. The offset is applied to a
    // `Color4F`, hence the conversion afterwards.
    cuttableBalloonBodyTheme->thirdColor =
        ColorManager::colorStructForColor(ColorManager::addOffsetToComponentsOfColor(-0.2f, balloon));
    cuttableBalloonBodyTheme->fourthColor = white(0.4f);
}
