/*
 * Keeps a settings row's title and icon in one colour and computes the row's height from its
 * wrapped title; the title sits left beside an icon and centred without one.
 */
#include "app/settings/SettingsItem.h"

#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "ui/buttons/ButtonLabels.h"

SettingsItem* SettingsItem::create() {
    return eng::createAutoreleased<SettingsItem>();
}

bool SettingsItem::init() {
    return initRow(15, 16);
}

void SettingsItem::createIcon(IconSprite::IconViewType type) {
    replaceIcon(IconSprite::iconWithType(type));
    IconSprite::updateSpriteColor(titleColor, icon);
}

void SettingsItem::setTitleColor(const eng::Color4F& colour) {
    titleColor = colour;
    if (titleLabel) titleLabel->setTextColor(ButtonLabels::bytes(colour));
    // The built-in icons are white, as the rows are: the icon goes in the title's colour.
    IconSprite::updateSpriteColor(colour, icon);
}

float SettingsItem::layoutWithWidth(float width) {
    const float f = fontSize, p = padding;
    // At width 320, padding 16 and font size 15 the title wraps at 288, or at 270 with an icon; a
    // label 20 high gives a row of 52.
    const float h = makeLabel(icon ? width - 2 * p - 1.2f * f : width - 2 * p) + 2 * p;
    if (icon) {
        if (titleLabel) {
            titleLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
            titleLabel->setPosition(eng::Vec2(p, h / 2));
        }
        // The icon's centre is the middle of the 1.2 f kept free for it: 320 − 16 − 9 = 295.
        placeIcon(eng::Vec2(width - p - 0.6f * f, h / 2));
    } else if (titleLabel) {
        titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        titleLabel->setPosition(eng::Vec2(width / 2, h / 2));
    }
    cover(width, h);
    return h;
}
