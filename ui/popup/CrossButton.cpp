/*
 * Passes clicks on a touchable square to a callback and draws a cross in it with two vector
 * strokes. Both setSide and setColor end in redraw, which reads the widget's current size and
 * colour. The cross node is made in init, so neither may be called on a button whose init has not
 * run.
 */
#include "ui/popup/CrossButton.h"

#include "core/input/InteractionsManager.h"
#include "engine/draw2d/VectorNode.h"

CrossButton* CrossButton::create(std::function<void()> onClick) {
    auto* button = new CrossButton();
    button->onClick_ = std::move(onClick);
    if (!button->init()) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool CrossButton::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    cross_ = eng::VectorNode::create();
    addChild(cross_);
    addClickEventListener([this](eng::Ref*) {
        if (onClick_ && InteractionsManager::sharedInstance()->acceptsInteractions()) onClick_();
    });
    return true;
}

void CrossButton::setSide(float side) {
    setContentSize({side, side});
    redraw();
}

void CrossButton::setColor(const eng::Color3B& color) {
    Widget::setColor(color);
    redraw();
}

void CrossButton::redraw() {
    cross_->clear();
    const float side = contentSize().width;
    // For a side of 40 the inset is 12, so both strokes run between 12 and 28 on each axis.
    const float inset = side * 0.3f;
    const eng::Color3B& c = color();
    const eng::Color4F ink{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
    cross_->drawSegment({inset, inset}, {side - inset, side - inset}, 1.0f, ink);
    cross_->drawSegment({inset, side - inset}, {side - inset, inset}, 1.0f, ink);
}
