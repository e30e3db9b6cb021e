#include "ui/buttons/ButtonWithHighlightedAlpha.h"

#include "ui/views/BackgroundColorView.h"
#include "ui/views/NodeUtils.h"

ButtonWithHighlightedAlpha::~ButtonWithHighlightedAlpha() = default;

bool ButtonWithHighlightedAlpha::init() {
    if (!GatedButton::init()) return false;
    setCascadeOpacityEnabled(true);
    color = eng::Color4F(0, 0, 0, 1);
    return true;
}

void ButtonWithHighlightedAlpha::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    if (background) background->setFrame(getInvertedBounds());
    updateAlpha();
}

BackgroundColorView* ButtonWithHighlightedAlpha::getBackground() {
    if (!background) {
        background = BackgroundColorView::create();
        // Behind content added before it (a text label sits at z-order 0).
        if (background) addChild(background, -1);
    }
    return background;
}

void ButtonWithHighlightedAlpha::setColor(const eng::Color4F& colour) {
    color = colour;
}

void ButtonWithHighlightedAlpha::setHighlighted(bool highlighted) {
    if (highlightHeld()) return;
    GatedButton::setHighlighted(highlighted);
    updateAlpha();
}

void ButtonWithHighlightedAlpha::setEnabled(bool enabled) {
    GatedButton::setEnabled(enabled);
    updateAlpha();
}

void ButtonWithHighlightedAlpha::updateAlpha() {
    if (isEnabled() && !isHighlighted()) {
        setNormalState();
    } else {
        setSelectedState();
    }
}

void ButtonWithHighlightedAlpha::setNormalState() {
    NodeUtils::setOpacity(this, 255);
}

void ButtonWithHighlightedAlpha::setSelectedState() {
    NodeUtils::setOpacity(this, static_cast<unsigned char>(highlightAlpha * 255.0f));
}
