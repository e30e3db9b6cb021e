/*
 * Stacks a title over the icon of the icon button and recolours the title with the state.
 * Attaching the title only centres it; the stacked arrangement is computed at the end of the frame
 * call, once the base layout and the title are both in place. The button holds its own reference
 * to the title, so the text can be set before the mask exists.
 */
#include "ui/buttons/TitleIconSpriteMaskedButtonWithBackground.h"

#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/views/MaskedView.h"

TitleIconSpriteMaskedButtonWithBackground* TitleIconSpriteMaskedButtonWithBackground::create() {
    return eng::createAutoreleased<TitleIconSpriteMaskedButtonWithBackground>();
}

TitleIconSpriteMaskedButtonWithBackground::TitleIconSpriteMaskedButtonWithBackground() {
    // Overrides the inherited default before any layout, leaving owners free to change it
    // afterwards.
    iconScale = 0.3f;
}

TitleIconSpriteMaskedButtonWithBackground::~TitleIconSpriteMaskedButtonWithBackground() {
    if (titleLabel) titleLabel->release();
}

void TitleIconSpriteMaskedButtonWithBackground::setText(const std::string& text, const std::string& font,
                                                        float fontSize, float maxWidth) {
    if (titleLabel) {
        titleLabel->removeFromParent();
        titleLabel->release();
    }
    // Kept because the frame call derives the gap between title and icon from it.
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
    // A provisional place, which stands when there is no icon; otherwise the frame call moves the
    // title.
    titleLabel->setPosition(eng::Vec2(b.size.width * 0.5f, b.size.height * 0.5f));
    updateBackgroundColor();
}

void TitleIconSpriteMaskedButtonWithBackground::setFrame(const eng::Rect& frame) {
    IconSpriteMaskedButtonWithBackground::setFrame(frame);
    addLabel();
    // With only one of the two present there is no pair to stack, so it keeps the place its own
    // layout gave it.
    if (!icon || !titleLabel) return;
    const eng::Rect b = getBounds();
    const float gap = titleFontSize * 0.1f;
    const float total = icon->contentSize().height + gap + titleLabel->contentSize().height;
    // With height 100, icon 30, font size 20 and title 24, the gap is 2, the total 56 and the
    // offset 22. The title's top sits at 78 and the icon's bottom at 22, leaving 2 between them. A
    // pair taller than the button gives a negative offset and overhangs both edges equally.
    const float offset = (b.size.height - total) * 0.5f;
    titleLabel->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    titleLabel->setPosition(eng::Vec2(b.size.width * 0.5f, total + offset));
    icon->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    icon->setPosition(eng::Vec2(b.size.width * 0.5f, offset));
}

void TitleIconSpriteMaskedButtonWithBackground::setNormalState() {
    IconSpriteMaskedButtonWithBackground::setNormalState();
    if (titleLabel) titleLabel->setTextColor(ButtonLabels::bytes(normalColor));
}

void TitleIconSpriteMaskedButtonWithBackground::setSelectedState() {
    IconSpriteMaskedButtonWithBackground::setSelectedState();
    if (titleLabel) titleLabel->setTextColor(ButtonLabels::bytes(selectedColor));
}
