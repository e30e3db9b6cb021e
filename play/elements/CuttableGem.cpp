/*
 * Draws a gem whose angle lives in gemPolygon: each draw moves the polygon to the body's position,
 * adds one spin step, then copies its place, angle, scale and tint to the sprite. The spin counts
 * draw calls, not time, so a full turn takes 680 draws.
 */
#include "play/elements/CuttableGem.h"

#include "play/elements/ColourBytes.h"
#include "play/elements/NodeRotation.h"

#include <cmath>

CuttableGem* CuttableGem::create() {
    return eng::createAutoreleased<CuttableGem>();
}

bool CuttableGem::init() {
    if (!Box2DCircle::init()) return false;
    gemTexture.reset();
    gemPolygon = Shapes::Polygon::create();
    spinPerFrame = 2.0f * static_cast<float>(M_PI) / 680.0f;
    return gemPolygon != nullptr;
}

void CuttableGem::draw() {
    gemPolygon->position = position;
    gemPolygon->rotation += spinPerFrame;
    // The sprite is made only together with the context, so gemTexture has to be set before the
    // draw that makes the context.
    if (!context) {
        context = Utils::UCGContext::createWithParent(openGLView);
        if (context && gemTexture) {
            gemSprite = eng::Sprite::createWithTexture(gemTexture->texture());
            context->addChild(gemSprite.get());
        }
    }
    if (!gemSprite) return;
    gemSprite->setPosition(gemPolygon->position);
    gemSprite->setRotation(nodeRotation(gemPolygon->rotation));
    gemSprite->setScaleX(gemPolygon->scaleX);
    gemSprite->setScaleY(gemPolygon->scaleY);
    gemSprite->setColor(tintOf(gemPolygon->color));
}
