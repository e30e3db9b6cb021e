#pragma once

#include "engine/core/Node.h"

// A node anchored at its top left that hangs `topPadding` points below its base position: full-screen
// content moves down by the safe area and the consent banner (`ViewUtils::completeTopPadding`).
class NodeWithTopPadding : public eng::Node {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static NodeWithTopPadding* create();
    bool init() override;

    // Stores the base position (parent space, y up) and places the node `topPadding` below it.
    void setInitialPosition(const eng::Vec2& position);
    void updateTopPadding(float padding);
    using eng::Node::update;
    // Places the node at (base x, base y − topPadding).
    void update();

    float topPadding = 0.0f;
    eng::Vec2 basePosition;
};
