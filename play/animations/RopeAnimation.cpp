/*
 * Swaps a cut rope for a node picturing it, once in setRope; from then on draw moves and fades
 * that node alone.
 */
#include "play/animations/RopeAnimation.h"

#include <cmath>

RopeAnimation::~RopeAnimation() {
    if (snapshot) snapshot->removeFromParent();
}

RopeAnimation* RopeAnimation::create() {
    return eng::createAutoreleased<RopeAnimation>();
}

void RopeAnimation::setRope(CuttableRopeRepresentation* newRope) {
    rope = newRope;
    // A second call takes the earlier picture out of the scene first, since dropping the reference
    // would leave it under its parent.
    if (snapshot) snapshot->removeFromParent();
    snapshot.reset();
    if (!rope) return;
    snapshot = rope->snapshot();
    eng::Node* parent = rope->ropeNode ? rope->ropeNode->parent() : rope->openGLView;
    if (snapshot && parent) parent->addChild(snapshot.get());
}

void RopeAnimation::draw() {
    nextStep();
    // The rope itself is needed no longer than the frame it was cut in.
    rope.reset();
    if (!snapshot) return;
    snapshot->setPositionY(snapshot->positionY() + fallStep);
    const float opacity = (1.0f - percent()) * 255.0f;
    // Clamped before the cast because percent can pass 1: at 1.25 the opacity would be -63.75.
    snapshot->setOpacity(opacity > 0.0f ? static_cast<uint8_t>(std::fmin(opacity, 255.0f)) : 0);
}
