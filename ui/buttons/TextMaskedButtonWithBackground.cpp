/*
 * Adds a text label to the masked button and ties its colour to the button's state. Text may be
 * set before the first frame: the button then holds the label by its own reference until the frame
 * creates the mask to put it in. The base repaint colours the label through the overridden state
 * painters.
 */
#include "ui/buttons/TextMaskedButtonWithBackground.h"

#include "engine/text/Label.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/views/MaskedView.h"

TextMaskedButtonWithBackground* TextMaskedButtonWithBackground::create() {
    return eng::createAutoreleased<TextMaskedButtonWithBackground>();
}

TextMaskedButtonWithBackground::~TextMaskedButtonWithBackground() {
    if (label) label->release();
}

void TextMaskedButtonWithBackground::setText(const std::string& text, const std::string& font, float fontSize,
                                             float maxWidth) {
    if (label) {
        label->removeFromParent();
        // Gives back the reference taken when this label was stored; removing it from the parent
        // drops only the parent's.
        label->release();
    }
    label = ButtonLabels::create(text, font, fontSize, maxWidth);
    if (label) label->retain();
    addLabel();
}

void TextMaskedButtonWithBackground::addLabel() {
    if (!label || !maskView) return;
    if (!label->parent()) maskView->getMaskedNode()->addChild(label);
    const eng::Rect b = getBounds();
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // In bounds of 200 by 60 the label's centre lands at (100, 35).
    label->setPosition(eng::Vec2(b.size.width * 0.5f, b.size.height * 0.5f + 5.0f));
    // Repaints again because the base layout's own repaint ran before a new label joined the mask,
    // so the subtree opacity had not reached it.
    updateBackgroundColor();
}

eng::Size TextMaskedButtonWithBackground::requiredTextSize() const {
    return label ? label->contentSize() : eng::Size();
}

void TextMaskedButtonWithBackground::setFrame(const eng::Rect& frame) {
    MaskedButtonWithBackground::setFrame(frame);
    addLabel();
}

void TextMaskedButtonWithBackground::setNormalState() {
    MaskedButtonWithBackground::setNormalState();
    if (label) label->setTextColor(ButtonLabels::bytes(normalColor));
}

void TextMaskedButtonWithBackground::setSelectedState() {
    MaskedButtonWithBackground::setSelectedState();
    if (label) label->setTextColor(ButtonLabels::bytes(selectedColor));
}
