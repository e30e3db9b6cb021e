#include "ui/buttons/ButtonWithHighlightedAlpha.h"

#include "core/input/InteractionsManager.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/NodeUtils.h"

ButtonWithHighlightedAlpha::~ButtonWithHighlightedAlpha() = default;

bool ButtonWithHighlightedAlpha::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    addClickEventListener([this](eng::Ref* sender) { OnButtonClicked(sender); });
    addTouchEventListener([this](eng::Ref* sender, TouchEventType type) { OnButtonTouched(sender, type); });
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
    if (holdHighlight_) return;
    eng::Widget::setHighlighted(highlighted);
    updateAlpha();
}

void ButtonWithHighlightedAlpha::setEnabled(bool enabled) {
    eng::Widget::setEnabled(enabled);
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

void ButtonWithHighlightedAlpha::onTouchMoved(eng::Touch* touch) {
    // The engine's widget follows the finger with its highlight; this button stays pressed until
    // the touch ends, unless a scroll view above takes the touch over.
    holdHighlight_ = true;
    eng::Widget::onTouchMoved(touch);
    holdHighlight_ = false;
    if (isTouchTakenOver() && isHighlighted()) setHighlighted(false);
}

void ButtonWithHighlightedAlpha::OnButtonTouched(eng::Ref*, eng::Widget::TouchEventType type) {
    if (!isEnabled()) return;
    switch (type) {
        case TouchEventType::BEGAN:
            setHighlighted(true);
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            setHighlighted(false);
            break;
        case TouchEventType::MOVED:
            break;
    }
}

void ButtonWithHighlightedAlpha::OnButtonClicked(eng::Ref* sender) {
    if (!isEnabled()) return;
    if (InteractionsManager::sharedInstance()->ignoreCount > 0) return;
    if (!clickCallback) return;
    ClickCallback callback = clickCallback;  // the callback may replace itself
    callback(sender);
}
