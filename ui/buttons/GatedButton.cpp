#include "ui/buttons/GatedButton.h"

#include "core/input/InteractionsManager.h"

bool GatedButton::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    addClickEventListener([this](eng::Ref* sender) { OnButtonClicked(sender); });
    addTouchEventListener([this](eng::Ref* sender, TouchEventType type) { OnButtonTouched(sender, type); });
    return true;
}

void GatedButton::setHighlighted(bool highlighted) {
    if (holdHighlight_) return;
    eng::Widget::setHighlighted(highlighted);
}

void GatedButton::onTouchMoved(eng::Touch* touch) {
    // The engine's widget follows the finger with its highlight; this button stays pressed until
    // the touch ends, unless a scroll view above takes the touch over.
    holdHighlight_ = true;
    eng::Widget::onTouchMoved(touch);
    holdHighlight_ = false;
    if (isTouchTakenOver() && isHighlighted()) setHighlighted(false);
}

void GatedButton::OnButtonTouched(eng::Ref*, eng::Widget::TouchEventType type) {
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

void GatedButton::OnButtonClicked(eng::Ref* sender) {
    if (!isEnabled()) return;
    if (InteractionsManager::sharedInstance()->ignoreCount > 0) return;
    if (!clickCallback) return;
    ClickCallback callback = clickCallback;  // the callback may replace itself
    callback(sender);
}
