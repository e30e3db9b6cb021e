#include "ui/buttons/ButtonWithHighlightedAlpha.h"

#include "ui/views/BackgroundColorView.h"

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

// Only the button's own opacity: it cascades onto the content, which keeps its own (setting both
// showed the content at 76 × 76 / 255 = 22, nearly black).
void ButtonWithHighlightedAlpha::setNormalState() {
    setOpacity(255);
}

void ButtonWithHighlightedAlpha::setSelectedState() {
    setOpacity(static_cast<unsigned char>(highlightAlpha * 255.0f));
}
