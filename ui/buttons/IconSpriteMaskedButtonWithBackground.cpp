/*
 * Keeps a centred icon inside the button's mask and recolours it whenever the button's state is
 * painted. The icon is rebuilt from the recorded type and scale after each `setFrame`, or at once
 * through `updateType` when either value differs.
 */
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"

#include "engine/draw2d/Sprite.h"
#include "ui/views/MaskedView.h"

#include <algorithm>

IconSpriteMaskedButtonWithBackground* IconSpriteMaskedButtonWithBackground::create() {
    return eng::createAutoreleased<IconSpriteMaskedButtonWithBackground>();
}

void IconSpriteMaskedButtonWithBackground::setType(IconSprite::IconViewType type, float scale) {
    iconType = type;
    iconScale = scale;
}

void IconSpriteMaskedButtonWithBackground::updateType(IconSprite::IconViewType type, float scale) {
    // Compares with the recorded values, not with what is drawn: after `setType`, the same values
    // passed here rebuild nothing.
    if (type == iconType && scale == iconScale) return;
    setType(type, scale);
    updateSprite();
}

void IconSpriteMaskedButtonWithBackground::updateSprite() {
    if (!maskView) return;
    if (icon) {
        icon->removeFromParent();
        icon = nullptr;
    }
    icon = IconSprite::iconWithType(iconType);
    if (!icon) return;
    icon->setCascadeOpacityEnabled(true);
    maskView->getMaskedNode()->addChild(icon);
    const eng::Rect b = getBounds();
    const float side = std::min(b.size.width, b.size.height) * iconScale;
    icon->setContentSize(eng::Size(side, side));
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    icon->setPosition(eng::Vec2(b.size.width * 0.5f, b.size.height * 0.5f));
    // Nothing above tints the new icon, so the repaint comes last, when the icon is already in
    // place.
    updateBackgroundColor();
}

void IconSpriteMaskedButtonWithBackground::setFrame(const eng::Rect& frame) {
    // The base goes first because the icon needs the mask and the new bounds.
    MaskedButtonWithBackground::setFrame(frame);
    updateSprite();
}

void IconSpriteMaskedButtonWithBackground::setNormalState() {
    MaskedButtonWithBackground::setNormalState();
    // The icon may not exist yet when a state is painted, or its creation may have failed.
    if (icon) IconSprite::updateSpriteColor(normalColor, icon);
}

void IconSpriteMaskedButtonWithBackground::setSelectedState() {
    MaskedButtonWithBackground::setSelectedState();
    if (icon) IconSprite::updateSpriteColor(selectedColor, icon);
}
