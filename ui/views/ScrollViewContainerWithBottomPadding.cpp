/*
 * Builds a scroll view holding one content widget and lays both out from the container's size, two
 * paddings and a content height. Each setter stores its value and runs the whole layout again, so
 * the setters can be called in any order.
 */
#include "ui/views/ScrollViewContainerWithBottomPadding.h"

#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

#include <algorithm>

ScrollViewContainerWithBottomPadding* ScrollViewContainerWithBottomPadding::create() {
    return eng::createAutoreleased<ScrollViewContainerWithBottomPadding>();
}

bool ScrollViewContainerWithBottomPadding::init() {
    if (!eng::Node::init()) return false;
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));

    scrollView = eng::ScrollView::create();
    if (!scrollView) return false;
    scrollView->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    scrollView->setDirection(eng::ScrollView::Direction::VERTICAL);
    scrollView->setTouchEnabled(true);
    scrollView->setBounceEnabled(true);
    scrollView->setScrollBarEnabled(false);
    scrollView->setInertiaScrollEnabled(true);
    addChild(scrollView);

    contentWidget = eng::Widget::create();
    if (!contentWidget) return false;
    contentWidget->setTouchEnabled(true);
    contentWidget->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    scrollView->addChild(contentWidget);
    return true;
}

void ScrollViewContainerWithBottomPadding::updateBottomPadding(float padding) {
    bottomPadding = padding;
    update();
}

void ScrollViewContainerWithBottomPadding::updateTopPadding(float padding) {
    topPadding = padding;
    update();
}

void ScrollViewContainerWithBottomPadding::updateContentHeight(float height) {
    contentHeight = height;
    update();
}

void ScrollViewContainerWithBottomPadding::update() {
    const float width = contentSize().width;
    const float height = contentSize().height;
    // The height alone shrinks by `topPadding`; the top edge stays at y = height, the container's
    // top, as y points up.
    scrollView->setContentSize(eng::Size(width, height - topPadding));
    scrollView->setPosition(eng::Vec2(0.0f, height));
    contentWidget->setContentSize(eng::Size(width, contentHeight));
    // Never smaller than the visible area: height 600, `topPadding` 100, `contentHeight` 300 and
    // `bottomPadding` 1 give max(500, 301) = 500, while `contentHeight` 800 gives 801.
    const float inner = std::max(scrollView->contentSize().height, contentHeight + bottomPadding);
    scrollView->setInnerContainerSize(eng::Size(width, inner));
    // Pins the widget to the top of the inner area, so spare room falls below it.
    contentWidget->setPosition(eng::Vec2(0.0f, inner));
}
