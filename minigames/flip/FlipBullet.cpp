/*
 * Moves a shot one step per draw call and keeps its dot and trail in place, making the dot only
 * once an owner is set.
 */
#include "minigames/flip/FlipBullet.h"

#include "core/sound/SoundManager.h"
#include "engine/draw2d/VectorNode.h"

FlipBullet::~FlipBullet() {
    if (dot) dot->removeFromParent();
    if (trail) trail->removeFromParent();
}

void FlipBullet::draw() {
    position.x += velocity.x;
    position.y += velocity.y;
    // The direction is tested too, so a shot still outside the bound on its way back isn't turned
    // round again.
    if ((velocity.x > 0.0f && position.x > rightBound) || (velocity.x < 0.0f && position.x < leftBound)) {
        velocity.x = -velocity.x;
        SoundManager::sharedInstance()->playRicochet();
    }
    if (!owner) return;
    if (trail && !trail->parent()) owner->addChild(trail.get());
    if (!dot) {
        dot = eng::VectorNode::create(2.0f);
        dot->drawDot(eng::Vec2(0, 0), radius, eng::Color4F(colour.red, colour.green, colour.blue, colour.alpha));
        owner->addChild(dot);
    }
    if (trail) trail->updateWithPosition(position);
    dot->setPosition(position);
}
