#include "themes/character/CharacterTheme.h"

#include <cmath>

CharacterTheme::CharacterTheme() = default;

CharacterTheme* CharacterTheme::copy() const {
    auto* theme = new CharacterTheme();
    theme->killer = killer;
    theme->bodyPicture = bodyPicture;
    theme->headPicture = headPicture;
    theme->deadHeadPicture = deadHeadPicture;
    return theme;
}

void CharacterTheme::updateSizes(float h) {
    // Float arithmetic throughout, in this order: head, body and two leg segments add up to h.
    height = h;
    width = 0.45f * h;
    const float armW = 0.2f * width;
    const float bodyW = width - armW;

    const float headW = 0.65f * bodyW;
    headSize = eng::Size(headW, 1.1f * headW);
    armSize = eng::Size(armW, 0.5f * (0.4f * h));
    foreArmSize = armSize;
    const float weapon = std::round(3.5f * armW);
    weaponSize = eng::Size(weapon, 3.0f * weapon);
    legSize = eng::Size(0.25f * bodyW, 0.5f * (0.35f * h));
    bottomLegSize = legSize;
    bodySize = eng::Size(bodyW, (h - 0.35f * h) - 1.1f * (0.65f * bodyW));

    armWidth = armW;
    const float star = 1.5f * armW;
    throwingStarSize = eng::Size(star, star);
    throwingStarMargin = 0.25f * star;

    const float margin = marginRatio * h;
    headMargin = margin;
    legMargin = margin;
    bottomLegMargin = margin;
    armMargin = margin;
    foreArmMargin = margin;
    bodyMargin = margin;

    // The template's three columns: front arm, body with the legs below it, back arm.
    const float armM2 = 2.0f * armMargin;
    const float bodyM2 = 2.0f * bodyMargin;
    const float legM2 = 2.0f * legMargin;
    bodyOrigin = eng::Vec2(armSize.width + armM2, 0.0f);
    frontArmOrigin = eng::Vec2(0.0f, 0.0f);
    frontForeArmOrigin = eng::Vec2(0.0f, armSize.height + armM2);
    backArmOrigin = eng::Vec2(bodyOrigin.x + bodySize.width + bodyM2, 0.0f);
    backForeArmOrigin = eng::Vec2(backArmOrigin.x, frontForeArmOrigin.y);
    frontLegOrigin = eng::Vec2(bodyOrigin.x, bodySize.height + bodyM2);
    frontBottomLegOrigin = eng::Vec2(frontLegOrigin.x, frontLegOrigin.y + legSize.height + legM2);
    backLegOrigin =
        eng::Vec2(bodyOrigin.x + bodySize.width + bodyM2 - legSize.width - legM2, frontLegOrigin.y);
    backBottomLegOrigin = eng::Vec2(backLegOrigin.x, frontBottomLegOrigin.y);
}
