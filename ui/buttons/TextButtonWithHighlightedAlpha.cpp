/*
 * Keeps one text label centred in a highlighted-alpha button. New text, a new frame and a new
 * colour can arrive in any order: each path updates the current label if there is one, and a later
 * label picks up the stored colour and the current bounds.
 */
#include "ui/buttons/TextButtonWithHighlightedAlpha.h"

#include "core/utils/ApplicationUtils.h"
#include "engine/text/Label.h"
#include "ui/buttons/ButtonLabels.h"

TextButtonWithHighlightedAlpha* TextButtonWithHighlightedAlpha::create() {
    return eng::createAutoreleased<TextButtonWithHighlightedAlpha>();
}

void TextButtonWithHighlightedAlpha::setText(const std::string& text, const std::string& font, float fontSize,
                                             float maxWidth) {
    if (label) label->removeFromParent();
    label = ButtonLabels::create(text, font, fontSize, maxWidth);
    // The colour setter only reaches an existing label, so a replacement has to be given the
    // stored colour here.
    if (label) label->setTextColor(ButtonLabels::bytes(color));
    addLabel();
}

void TextButtonWithHighlightedAlpha::addLabel() {
    if (!label) return;
    // Layout runs again for each frame, so only a label without a parent is added.
    if (!label->parent()) addChild(label);
    const eng::Rect b = getBounds();
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(eng::Vec2(b.size.width * 0.5f, b.size.height * 0.5f));
}

void TextButtonWithHighlightedAlpha::setFrame(const eng::Rect& frame) {
    ButtonWithHighlightedAlpha::setFrame(frame);
    addLabel();
}

void TextButtonWithHighlightedAlpha::setColor(const eng::Color4F& colour) {
    ButtonWithHighlightedAlpha::setColor(colour);
    if (label) label->setTextColor(ButtonLabels::bytes(colour));
}

eng::Size TextButtonWithHighlightedAlpha::requiredTextSize() const {
    return label ? label->contentSize() : eng::Size();
}
