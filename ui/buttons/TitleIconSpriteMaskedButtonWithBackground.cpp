#include "ui/buttons/TitleIconSpriteMaskedButtonWithBackground.h"

#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/views/MaskedView.h"

#include <algorithm>

TitleIconSpriteMaskedButtonWithBackground* TitleIconSpriteMaskedButtonWithBackground::create() {
    return eng::createAutoreleased<TitleIconSpriteMaskedButtonWithBackground>();
}

TitleIconSpriteMaskedButtonWithBackground::~TitleIconSpriteMaskedButtonWithBackground() {
    if (titleLabel) titleLabel->release();
}

void TitleIconSpriteMaskedButtonWithBackground::setType(IconSprite::IconViewType type, float scale) {
    iconType = type;
    iconScale = scale;
}

void TitleIconSpriteMaskedButtonWithBackground::updateType(IconSprite::IconViewType type, float scale) {
    if (type == iconType && scale == iconScale) return;
    setType(type, scale);
    updateSprite();
}

void TitleIconSpriteMaskedButtonWithBackground::updateSprite() {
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
    updateBackgroundColor();
}

void TitleIconSpriteMaskedButtonWithBackground::setText(const std::string& text, const std::string& font,
                                                        float fontSize, float maxWidth) {
    if (titleLabel) {
        titleLabel->removeFromParent();
        titleLabel->release();
    }
    titleFontSize = fontSize;
    titleLabel = ButtonLabels::create(text, font, fontSize, maxWidth);
    if (titleLabel) titleLabel->retain();
    addLabel();
}

void TitleIconSpriteMaskedButtonWithBackground::addLabel() {
    if (!titleLabel || !maskView) return;
    if (!titleLabel->parent()) maskView->getMaskedNode()->addChild(titleLabel);
    const eng::Rect b = getBounds();
    titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    titleLabel->setPosition(eng::Vec2(b.size.width * 0.5f, b.size.height * 0.5f));
    updateBackgroundColor();
}

void TitleIconSpriteMaskedButtonWithBackground::setFrame(const eng::Rect& frame) {
    MaskedButtonWithBackground::setFrame(frame);
    updateSprite();
    addLabel();
    if (!icon || !titleLabel) return;
    const eng::Rect b = getBounds();
    const float gap = titleFontSize * 0.1f;
    const float total = icon->contentSize().height + gap + titleLabel->contentSize().height;
    const float offset = (b.size.height - total) * 0.5f;
    titleLabel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    titleLabel->setPosition(eng::Vec2(b.size.width * 0.5f, total + offset));
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    icon->setPosition(eng::Vec2(b.size.width * 0.5f, offset));
}

void TitleIconSpriteMaskedButtonWithBackground::setNormalState() {
    MaskedButtonWithBackground::setNormalState();
    if (icon) IconSprite::updateSpriteColor(normalColor, icon);
    if (titleLabel) titleLabel->setTextColor(ButtonLabels::bytes(normalColor));
}

void TitleIconSpriteMaskedButtonWithBackground::setSelectedState() {
    MaskedButtonWithBackground::setSelectedState();
    if (icon) IconSprite::updateSpriteColor(selectedColor, icon);
    if (titleLabel) titleLabel->setTextColor(ButtonLabels::bytes(selectedColor));
}
