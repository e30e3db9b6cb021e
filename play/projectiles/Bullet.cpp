/*
 * Gives a circle body its look: a dot made on the first draw that has a drawing node, then only
 * moved, and an optional ribbon fed the same position.
 */
#include "play/projectiles/Bullet.h"

#include "engine/draw2d/VectorNode.h"
#include "play/projectiles/RibbonTrail.h"

Bullet::~Bullet() {
    if (trail) trail->removeFromParent();
    if (dotNode) {
        dotNode->removeFromParent();
        dotNode->release();
    }
}

Bullet* Bullet::create() {
    return eng::createAutoreleased<Bullet>();
}

bool Bullet::init() {
    if (!Box2DCircle::init()) return false;
    polygon = Shapes::Polygon::create();
    if (!polygon) return false;
    bouncesLeft = 20;
    remainingHits = 300;
    return true;
}

void Bullet::draw() {
    if (trail && !trail->parent() && openGLView) openGLView->addChild(trail.get());
    if (!dotNode && openGLView) {
        dotNode = eng::VectorNode::create(2.0f);
        // This reference keeps `dotNode` valid even if the drawing node drops its children first;
        // the destructor gives it back.
        dotNode->retain();
        const Utils::ColorManagerColor& c = polygon->color;
        // Radius and colour are read only here, so later changes to either do not reach the dot.
        dotNode->drawDot(eng::Vec2(), radius, eng::Color4F(c.red, c.green, c.blue, c.alpha));
        openGLView->addChild(dotNode);
    }
    // The dot is drawn once about its node's origin; the node follows the bullet.
    if (dotNode) dotNode->setPosition(position);
    if (trail) trail->updateWithPosition(position);
}
