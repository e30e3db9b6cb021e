/*
 * Plays a gem's pop as a per-draw countdown that changes the shape first and then copies its state
 * to a sprite. The sprite is made in the same draw as its context, so `textureSource` has to be
 * set before the first one. The countdown runs to its end even without a sprite.
 */
#include "play/animations/GemAnimation.h"

#include "play/elements/ColourBytes.h"
#include "play/elements/NodeRotation.h"

#include <cmath>

GemAnimation* GemAnimation::create(eng::Vec2 position, const Utils::ColorManagerColor& colour,
                                   const Shapes::Polygon* outline, float angle) {
    return eng::createAutoreleased<GemAnimation>(position, colour, outline, angle);
}

bool GemAnimation::init(eng::Vec2 position, const Utils::ColorManagerColor& colour,
                        const Shapes::Polygon* outline, float angle) {
    if (!ElementAnimation::init(position, colour, outline)) return false;
    shape->rotation = angle;
    framesLeft = 30;
    turnFrame = 15;
    growStep = 0.08f;
    shrinkStep = 0.162f;
    spinStep = static_cast<float>(M_PI) / 26.0f;
    return true;
}

void GemAnimation::draw() {
    float s = shape->scaleX;
    // Frames 30 down to 15 grow, 16 × 0.08 = 1.28; frames 14 down to 1 shrink, 14 × 0.162 = 2.268.
    // A shape starting at scale 1 thus ends near 0.012.
    s = framesLeft < turnFrame ? s - shrinkStep : s + growStep;
    shape->scaleX = shape->scaleY = s;
    shape->rotation += spinStep;
    if (--framesLeft <= 0) finished = true;
    if (!context) {
        context = Utils::UCGContext::createWithParent(openGLView);
        if (context && textureSource && textureSource->sprite()) {
            sprite = eng::Sprite::createWithTexture(textureSource->sprite()->texture());
            context->addChild(sprite.get());
        }
    }
    if (!sprite) return;
    sprite->setPosition(shape->position);
    sprite->setRotation(nodeRotation(shape->rotation));
    sprite->setScaleX(shape->scaleX);
    sprite->setScaleY(shape->scaleY);
    sprite->setColor(tintOf(shape->color));
}
