/*
 * Keeps a sprite in step with a polygon's position and scale, building it on the first draw that
 * finds a parent.
 */
#include "play/view/LifePolygon.h"

#include "engine/core/Node.h"

LifePolygon::~LifePolygon() {
    if (context) context->removeFromParent();
}

LifePolygon* LifePolygon::create() {
    return eng::createAutoreleased<LifePolygon>();
}

void LifePolygon::draw() {
    if (!context) {
        if (!parent) return;
        context = Utils::UCGContext::createWithParent(parent.get());
        if (!context) return;
        // The texture must be set before that first successful draw: once the context exists, this
        // block is not entered again.
        if (texture && texture->renderTarget) {
            sprite = eng::Sprite::createWithTexture(texture->renderTarget->texture());
            // The target holds colours already multiplied by their alpha.
            sprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
            context->addChild(sprite.get(), 100);
        }
    }
    if (!sprite) return;
    sprite->setPosition(position);
    sprite->setScaleX(scaleX);
    sprite->setScaleY(-scaleY);
}
