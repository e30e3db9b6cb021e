/*
 * Places, stretches and fades the comet for one frame. The inherited draw steps the clock and
 * calls the one here with the share of life and the head's point. The nodes are built on the first
 * such call, so line width, colour, parent node and both stroke points must be set before it.
 */
#include "play/animations/SwordSliceAnimation.h"

#include "core/geometry/GeometryHelpers.h"

#include <cmath>

SwordSliceAnimation::~SwordSliceAnimation() {
    if (headNode) headNode->removeFromParent();
    if (tailNode) tailNode->removeFromParent();
}

SwordSliceAnimation* SwordSliceAnimation::create() {
    return eng::createAutoreleased<SwordSliceAnimation>();
}

void SwordSliceAnimation::draw(float p, eng::Vec2 point) {
    if (!headNode) {
        headNode = eng::VectorNode::create(2.0f);
        headNode->drawDot(eng::Vec2(0, 0), lineWidth, color);
        if (parentNode) parentNode->addChild(headNode.get(), -1);
    }
    if (!tailNode) {
        tailNode = eng::VectorNode::create(2.0f);
        tailLength = 4.0f * lineWidth;
        // The tip lies at negative x and the base at the node's origin, so scaling in x lengthens
        // the tail backwards while its base stays at the head.
        const eng::Vec2 tail[3] = {eng::Vec2(-4.0f * lineWidth, 0.0f), eng::Vec2(0.0f, lineWidth),
                                   eng::Vec2(0.0f, -lineWidth)};
        tailNode->drawSolidPoly(tail, 3, color);
        tailNode->setRotation(-Utils::angleBetweenPoints(startPoint, endPoint));
        if (parentNode) parentNode->addChild(tailNode.get(), -1);
    }
    if (p > 0.5f) {
        // Falls from 255 at the half to 0 at the end: p = 0.75 gives 127.5, stored as 127.
        const float opacity = (1.0f - 2.0f * (p - 0.5f)) * 255.0f;
        const uint8_t o = opacity > 0.0f ? static_cast<uint8_t>(std::fmin(opacity, 255.0f)) : 0;
        headNode->setOpacity(o);
        tailNode->setOpacity(o);
    }
    const float d = Utils::distanceBetweenPoints(startPoint, point);
    // A line width of 5 gives a tail of 20, so at distance 60 the scale is 3. Nearer than 20 the
    // tail keeps its drawn length.
    if (d > tailLength) tailNode->setScaleX(d / tailLength);
    headNode->setPosition(point);
    tailNode->setPosition(point);
}
