#include "play/projectiles/Grenade.h"

#include "play/projectiles/RibbonTrail.h"

Grenade::~Grenade() {
    if (trail_) trail_->removeFromParent();
    if (picture) picture->stopDrawing();
    setTrail(nullptr);
}

Grenade* Grenade::create() {
    return eng::createAutoreleased<Grenade>();
}

bool Grenade::init() {
    if (!Box2DCircle::init()) return false;
    remainingHits = 150;
    return true;
}

void Grenade::setTrail(RibbonTrail* ribbon) {
    if (ribbon == trail_) return;
    if (ribbon) ribbon->retain();
    if (trail_) trail_->release();
    trail_ = ribbon;
}

void Grenade::draw() {
    if (trail_) {
        trail_->updateWithPosition(position);
        if (!trail_->parent() && openGLView) openGLView->addChild(trail_);
    }
    if (picture) {
        picture->setPosition(position, -rotation);
        picture->draw();
    }
}
