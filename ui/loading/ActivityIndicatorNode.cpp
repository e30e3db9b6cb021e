/*
 * Draws a ring of fading spokes into a child node and animates it by rotating that child, so no
 * frame needs a redraw. `init` already draws a white ring at the default size, which gives the
 * node a content size as soon as it is created. The colour overload of `update` replaces the
 * drawing; the per-frame overload turns it between `startAnimating` and `stopAnimating`.
 */
#include "ui/loading/ActivityIndicatorNode.h"

#include "core/colors/ColorManager.h"
#include "core/metrics/ScreenManager.h"
#include "engine/draw2d/VectorNode.h"

#include <cmath>

namespace {
float converted(float length) {
    return ScreenManager::sharedInstance()->convertFloat(length, 1);
}
}  // namespace

ActivityIndicatorNode* ActivityIndicatorNode::create() {
    return eng::createAutoreleased<ActivityIndicatorNode>();
}

bool ActivityIndicatorNode::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    update({1, 1, 1, 1}, -1);
    return true;
}

void ActivityIndicatorNode::update(const eng::Color4F& color, float size) {
    if (size < 0) size = converted(30);
    setContentSize({size, size});
    // The old ring goes first, so repeated calls never stack drawings. The new one starts
    // unrotated.
    if (spokes) spokes->removeFromParent();
    spokes = eng::VectorNode::create(2);
    spokes->setAnchorPoint({0.5f, 0.5f});
    spokes->setContentSize({size, size});
    spokes->setPosition({size * 0.5f, size * 0.5f});
    addChild(spokes);

    const float step = 2.0f * static_cast<float>(M_PI) / static_cast<float>(spokeCount);
    const eng::Vec2 centre = spokes->position();
    // For size 100 the first spoke runs from 25 to 40 points right of the centre. With 12 spokes
    // each next one is turned 30 degrees and loses 1/12 of the opacity, from 1 down to 1/12.
    eng::Vec2 inner{centre.x + 0.25f * size, centre.y};
    eng::Vec2 outer{centre.x + 0.4f * size, centre.y};
    const float c = std::cos(step), s = std::sin(step);
    auto turn = [&](eng::Vec2 p) {
        const float dx = p.x - centre.x, dy = p.y - centre.y;
        return eng::Vec2{centre.x + dx * c - dy * s, centre.y + dx * s + dy * c};
    };
    for (int k = 0; k < spokeCount; ++k) {
        const float alpha = 1.0f - static_cast<float>(k) / static_cast<float>(spokeCount);
        spokes->drawSegment(inner, outer, 0.04f * size, Utils::ColorManager::UIColorWithAlpha(color, alpha));
        inner = turn(inner);
        outer = turn(outer);
    }
    // Converted from radians because the node's rotation is in degrees.
    stepAngle = step * 57.29578f;
}

void ActivityIndicatorNode::startAnimating() {
    if (spokes) spokes->setVisible(true);
    frameCounter = 0;
    scheduleUpdate();
}

void ActivityIndicatorNode::stopAnimating() {
    if (spokes) spokes->setVisible(!hidesWhenStopped);
    unscheduleUpdate();
}

void ActivityIndicatorNode::update(float dt) {
    (void)dt;
    if (++frameCounter >= 4) {
        frameCounter = 0;
        if (spokes) spokes->setRotation(spokes->rotation() + stepAngle);
    }
}
