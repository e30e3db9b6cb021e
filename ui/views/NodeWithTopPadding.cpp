/*
 * Keeps the base position and the padding apart and recomputes the position from both, so repeated
 * padding changes do not add up.
 */
#include "ui/views/NodeWithTopPadding.h"

NodeWithTopPadding* NodeWithTopPadding::create() {
    return eng::createAutoreleased<NodeWithTopPadding>();
}

bool NodeWithTopPadding::init() {
    if (!eng::Node::init()) return false;
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    return true;
}

void NodeWithTopPadding::setInitialPosition(const eng::Vec2& position) {
    basePosition = position;
    update();
}

void NodeWithTopPadding::updateTopPadding(float padding) {
    topPadding = padding;
    update();
}

void NodeWithTopPadding::update() {
    // Base y 800 with padding 50 gives 750.
    setPosition(eng::Vec2(basePosition.x, basePosition.y - topPadding));
}
