#include "themes/switches/SwitchTheme.h"

#include "core/colors/ColorManager.h"

using Utils::ColorManager;

SwitchTheme::SwitchTheme() = default;

void SwitchTheme::createDottedBodyFromSwitchColors() {
    auto painter = std::make_unique<DottedBodyTheme>();
    const Utils::ColorManagerColor color = ColorManager::colorStructForColor(switchColor);
    painter->secondColor = color;
    painter->thirdColor = ColorManager::addOffsetToComponentsOfColorStruct(-0.2f, color);
    dottedBodyTheme = std::move(painter);
}

void SwitchTheme::createSwitchBombThemeFromSwitchColors() {
    auto painter = std::make_unique<CrateBodyTheme>();
    painter->darkeningFactor = 0.2f;
    painter->isExplosive = true;
    const Utils::ColorManagerColor base = ColorManager::colorStructForColor(baseColor);
    painter->fourthColor = ColorManager::colorStructForHex("ffffff");
    painter->mainColor = ColorManager::colorStructForColor(switchColor);
    painter->secondColor = ColorManager::addOffsetToComponentsOfColorStruct(0.08f, base);
    painter->thirdColor = base;
    painter->fifthColor = ColorManager::addOffsetToComponentsOfColorStruct(-0.1f, base);
    bombBodyTheme = std::move(painter);
}

void SwitchTheme::createPlimoBodyThemeFromSwitchColors() {
    auto painter = std::make_unique<SolidBodyTheme>();
    painter->hasOuterBorder = false;
    painter->borderStyle = 2;
    painter->patternKind = 6;
    painter->omitsInnerLine = true;
    const Utils::ColorManagerColor color = ColorManager::colorStructForColor(switchColor);
    painter->mainColor = ColorManager::colorStructForColorWithAlpha(switchColor, 0.6f);
    painter->secondColor = ColorManager::addOffsetToComponentsOfColorStruct(-0.2f, color);
    painter->fourthColor = Utils::ColorManagerColor{1.0f, 1.0f, 1.0f, 0.2f};
    plimoBodyTheme = std::move(painter);
}
