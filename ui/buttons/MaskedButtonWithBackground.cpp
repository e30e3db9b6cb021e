#include "ui/buttons/MaskedButtonWithBackground.h"

#include "core/input/InteractionsManager.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/render/RenderTarget.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeUtils.h"

#include <cmath>

namespace {

const eng::Color4F kBlack(0, 0, 0, 1);

}  // namespace

MaskedButtonWithBackground::~MaskedButtonWithBackground() = default;

bool MaskedButtonWithBackground::init() {
    if (!eng::Widget::init()) return false;
    setTouchEnabled(true);
    addClickEventListener([this](eng::Ref* sender) { OnButtonClicked(sender); });
    addTouchEventListener([this](eng::Ref* sender, TouchEventType type) { OnButtonTouched(sender, type); });
    setSwallowTouches(true);
    setColors(kBlack, kBlack);
    setBackgroundColors(kBlack, kBlack);
    return true;
}

void MaskedButtonWithBackground::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    const eng::Rect b = getBounds();

    if (!maskView) {
        maskView = MaskedView::create();
        if (!maskView) return;
        addChild(maskView, -10);
    }
    if (cornerRadius > 0.1f) {
        maskView->round(getInvertedBounds(), cornerRadius, cornerMask);
    } else {
        maskView->rect(getInvertedBounds());
    }

    if (backgroundSprite) {
        backgroundSprite->removeFromParent();
        backgroundSprite = nullptr;
    }
    const eng::Size size(std::trunc(b.size.width), std::trunc(b.size.height));
    if (size.width >= 1.0f && size.height >= 1.0f) {
        auto* white = eng::VectorNode::create(2.0f);
        if (white) {
            white->drawSolidRect(eng::Vec2(0, 0), eng::Vec2(size.width, size.height),
                                 eng::Color4F(1, 1, 1, 1));
            backgroundSprite = eng::RenderTarget::snapshot(white, size);
        }
    }
    if (backgroundSprite) {
        backgroundSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        backgroundSprite->setPosition(eng::Vec2(b.size.width * 0.5f, b.size.height * 0.5f));
        maskView->getMaskedNode()->addChild(backgroundSprite, -20);
    }
    updateBackgroundColor();
}

void MaskedButtonWithBackground::setColors(const eng::Color4F& colour) {
    setColors(colour, colour);
}

void MaskedButtonWithBackground::setColors(const eng::Color4F& normal, const eng::Color4F& pressed) {
    normalColor = normal;
    selectedColor = pressed;
    updateBackgroundColor();
}

void MaskedButtonWithBackground::setBackgroundColors(const eng::Color4F& colour) {
    setBackgroundColors(colour, colour);
}

void MaskedButtonWithBackground::setBackgroundColors(const eng::Color4F& normal,
                                                     const eng::Color4F& pressed) {
    normalBackgroundColor = normal;
    selectedBackgroundColor = pressed;
    updateBackgroundColor();
}

void MaskedButtonWithBackground::addBorder(float width, const eng::Color4F& colour) {
    if (maskView) maskView->addBorder(width, colour);
}

void MaskedButtonWithBackground::setHighlighted(bool highlighted) {
    if (holdHighlight_) return;
    eng::Widget::setHighlighted(highlighted);
    updateBackgroundColor();
}

void MaskedButtonWithBackground::setEnabled(bool enabled) {
    eng::Widget::setEnabled(enabled);
    updateBackgroundColor();
}

void MaskedButtonWithBackground::updateBackgroundColor() {
    if (!backgroundSprite) return;
    if (isEnabled()) {
        if (isHighlighted()) {
            setSelectedState();
        } else {
            setNormalState();
        }
        NodeUtils::setOpacity(this, 255);
    } else {
        setNormalState();
        NodeUtils::setOpacity(this, 85);
    }
}

void MaskedButtonWithBackground::setNormalState() {
    if (backgroundSprite) backgroundSprite->setColor(ButtonLabels::rgbBytes(normalBackgroundColor));
}

void MaskedButtonWithBackground::setSelectedState() {
    if (backgroundSprite) backgroundSprite->setColor(ButtonLabels::rgbBytes(selectedBackgroundColor));
}

void MaskedButtonWithBackground::onTouchMoved(eng::Touch* touch) {
    // The engine's widget follows the finger with its highlight; this button stays pressed until
    // the touch ends, unless a scroll view above takes the touch over.
    holdHighlight_ = true;
    eng::Widget::onTouchMoved(touch);
    holdHighlight_ = false;
    if (isTouchTakenOver() && isHighlighted()) setHighlighted(false);
}

void MaskedButtonWithBackground::OnButtonTouched(eng::Ref*, eng::Widget::TouchEventType type) {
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

void MaskedButtonWithBackground::OnButtonClicked(eng::Ref* sender) {
    if (!isEnabled()) return;
    if (InteractionsManager::sharedInstance()->ignoreCount > 0) return;
    if (!clickCallback) return;
    ClickCallback callback = clickCallback;  // the callback may replace itself
    callback(sender);
}
