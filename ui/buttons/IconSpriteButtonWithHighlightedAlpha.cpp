/*
 * Shows one tinted icon in the middle of a fading button. Each `setFrame` throws the icon away and
 * builds it again from the recorded type, scale and colour, so a new type shows only after a
 * layout, while a new colour reaches an existing icon at once.
 */
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"

#include "engine/draw2d/Sprite.h"
#include "ui/buttons/ButtonLabels.h"

#include <algorithm>

IconSpriteButtonWithHighlightedAlpha* IconSpriteButtonWithHighlightedAlpha::create() {
    return eng::createAutoreleased<IconSpriteButtonWithHighlightedAlpha>();
}

void IconSpriteButtonWithHighlightedAlpha::setType(IconSprite::IconViewType type, float scale) {
    iconType = type;
    iconScale = scale;
}

void IconSpriteButtonWithHighlightedAlpha::addSprite() {
    // The button holds no reference of its own, so the pointer is cleared as soon as the icon is
    // detached.
    if (icon) {
        icon->removeFromParent();
        icon = nullptr;
    }
    icon = IconSprite::iconWithType(iconType);
    if (!icon) return;
    addChild(icon, 100);
    const eng::Rect b = getBounds();
    // The shorter side decides: a 60 × 44 button at scale 0.6 gets an icon of 26.4.
    const float side = std::min(b.size.width, b.size.height) * iconScale;
    icon->setContentSize(eng::Size(side, side));
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    icon->setPosition(eng::Vec2(b.size.width * 0.5f, b.size.height * 0.5f));
    IconSprite::updateSpriteColor(color, icon);
}

void IconSpriteButtonWithHighlightedAlpha::setFrame(const eng::Rect& frame) {
    ButtonWithHighlightedAlpha::setFrame(frame);
    addSprite();
    // The new icon starts opaque: a pressed or disabled button must dim it with the rest.
    updateAlpha();
}

void IconSpriteButtonWithHighlightedAlpha::setColor(const eng::Color4F& colour) {
    ButtonWithHighlightedAlpha::setColor(colour);
    if (icon) icon->setColor(ButtonLabels::rgbBytes(colour));
}
