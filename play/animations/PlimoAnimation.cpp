/*
 * Advances the step clock, then hands the fire manager the sprite it answered last frame and keeps
 * the new answer for the next call and the destructor.
 */
#include "play/animations/PlimoAnimation.h"

#include "core/effects/FireAnimationManager.h"

PlimoAnimation::~PlimoAnimation() {
    if (sprite) sprite->removeFromParent();
    sprite.reset();
    texture.reset();
}

PlimoAnimation* PlimoAnimation::create() {
    return eng::createAutoreleased<PlimoAnimation>();
}

void PlimoAnimation::draw() {
    nextStep();
    if (!fireManager || !texture) return;
    sprite = fireManager->drawTexture(texture->textureImage.get(), texture->polygon.get(), 1.0f - percent(), false,
                                      sprite.get(), 0);
}
