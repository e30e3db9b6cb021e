/*
 * Gives a circle body its 150 frames and, at each draw, brings an optional ribbon and picture to
 * the body's position.
 */
#include "play/projectiles/Grenade.h"

#include "play/projectiles/RibbonTrail.h"

Grenade::~Grenade() {
    if (trail) trail->removeFromParent();
    if (picture) picture->stopDrawing();
}

Grenade* Grenade::create() {
    return eng::createAutoreleased<Grenade>();
}

bool Grenade::init() {
    if (!Box2DCircle::init()) return false;
    remainingHits = 150;
    return true;
}

void Grenade::draw() {
    if (trail) {
        trail->updateWithPosition(position);
        if (!trail->parent() && openGLView) openGLView->addChild(trail.get());
    }
    if (picture) {
        // The body's angle is negated because the picture is given its turn in the opposite sense.
        picture->setPosition(position, -rotation);
        picture->draw();
    }
}
