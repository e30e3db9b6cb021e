/*
 * Builds a clipped, tinted button face and repaints it whenever its state or colours change. A
 * frame call sizes the node, shapes the mask, then bakes a white rectangle into a sprite inside
 * the mask's node. Colour and state setters store their value first and then run the same repaint,
 * which picks pressed or normal, calls the matching virtual painter so subclasses can colour their
 * own content, and finally sets opacity. Until a frame has produced a sprite the repaint returns
 * at once, so colours set earlier wait in the fields.
 */
#include "ui/buttons/MaskedButtonWithBackground.h"

#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/render/RenderTarget.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeUtils.h"

#include <algorithm>
#include <cmath>

namespace {

const eng::Color4F kBlack(0, 0, 0, 1);

}  // namespace

MaskedButtonWithBackground::~MaskedButtonWithBackground() = default;

bool MaskedButtonWithBackground::init() {
    if (!GatedButton::init()) return false;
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
        // The shape is applied on each call, not just at creation, because the mask view is kept
        // and reused while size and radius may differ.
        maskView->round(getInvertedBounds(), cornerRadius, cornerMask);
    } else {
        maskView->rect(getInvertedBounds());
    }

    if (backgroundSprite) {
        backgroundSprite->removeFromParent();
        backgroundSprite = nullptr;
    }
    // Whole units only: bounds of 100.7 by 40.2 give a 100 by 40 picture, still centred on the
    // untruncated bounds at (50.35, 20.1). A side under 1 truncates to 0, so no sprite is made and
    // the repaint has nothing to paint.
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
        // The low z-order keeps the fill behind content that subclasses add to the same node at
        // the default order.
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
    // Returns before the base call, so a held highlight changes neither the state nor the colours.
    if (highlightHeld()) return;
    GatedButton::setHighlighted(highlighted);
    updateBackgroundColor();
}

void MaskedButtonWithBackground::setEnabled(bool enabled) {
    GatedButton::setEnabled(enabled);
    updateBackgroundColor();
}

void MaskedButtonWithBackground::updateBackgroundColor() {
    if (!backgroundSprite) return;
    // Disabled wins over highlighted: such a button takes the normal colours even if the highlight
    // flag is still set.
    const bool pressed = isEnabled() && isHighlighted();
    if (pressed) {
        setSelectedState();
    } else {
        setNormalState();
    }
    const unsigned char opacity = isEnabled() ? 255 : 85;
    // The subtree pass must come first, since it also overwrites the background sprite's opacity,
    // which is then set on its own below.
    NodeUtils::setOpacity(this, opacity);
    // The background colour's alpha shows too: a clear background leaves only the content.
    const float alpha = std::clamp(pressed ? selectedBackgroundColor.a : normalBackgroundColor.a, 0.0f, 1.0f);
    // A disabled button with background alpha 0.5 gets 85 × 0.5 = 42.5, rounded to 43, while its
    // content stays at 85.
    backgroundSprite->setOpacity(static_cast<unsigned char>(std::lround(opacity * alpha)));
}

void MaskedButtonWithBackground::setNormalState() {
    if (backgroundSprite) backgroundSprite->setColor(ButtonLabels::rgbBytes(normalBackgroundColor));
}

void MaskedButtonWithBackground::setSelectedState() {
    if (backgroundSprite) backgroundSprite->setColor(ButtonLabels::rgbBytes(selectedBackgroundColor));
}
