#pragma once

#include "engine/core/Node.h"

namespace eng {
class ScrollView;
class Widget;
}  // namespace eng

// A vertical scroll view that hangs from the container's top edge, stops `topPadding` short of its
// bottom edge and leaves `bottomPadding` of empty room that can be scrolled to below the last row.
// The container is anchored at its top left; its size is its content size, set by the owner. Rows
// go into `contentWidget`, laid out downwards from its top-left corner.
class ScrollViewContainerWithBottomPadding : public eng::Node {
  public:
    // Autoreleased; null when a part cannot be made.
    static ScrollViewContainerWithBottomPadding* create();
    bool init() override;

    // Each stores the value and re-lays the scroll view. Call `updateContentHeight` after filling
    // `contentWidget` and after changing the container's size.
    void updateBottomPadding(float padding);
    void updateTopPadding(float padding);
    void updateContentHeight(float height);
    using eng::Node::update;
    void update();

    float bottomPadding = 0.0f;
    float contentHeight = 0.0f;
    float topPadding = 0.0f;
    // Both owned by the node tree.
    eng::ScrollView* scrollView = nullptr;
    eng::Widget* contentWidget = nullptr;
};
