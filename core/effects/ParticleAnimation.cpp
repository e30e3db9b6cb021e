/*
 * Runs one particle's life: `init` gives it a hidden sprite, `reset` draws its motion values from
 * the initialisers, and `step` then moves the sprite until the life percent is used up. Position
 * and rotation live in the sprite, the speeds in the particle.
 */
#include "core/effects/ParticleAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/SharedRandom.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/SpriteBatch.h"

ParticleAnimation::~ParticleAnimation() = default;

bool ParticleAnimation::init() {
    return true;
}
void ParticleAnimation::initializeJump() {}
void ParticleAnimation::initializePercent() {}
void ParticleAnimation::initializeRotation() {}
float ParticleAnimation::initializeScale() {
    return 0.0f;
}

void ParticleAnimation::init(eng::SpriteBatch* batchNode) {
    sprite.reset();
    if (!batchNode) return;
    sprite = eng::Sprite::createWithTexture(batchNode->texture());
    if (!sprite) return;
    sprite->setVisible(false);
    batchNode->addChild(sprite.get());
}

float ParticleAnimation::randomPercent() {
    return static_cast<float>(eng::SharedRandom::intInRange(0, 999)) / 1000.0f;
}

void ParticleAnimation::reset() {
    finished = false;
    if (sprite) sprite->setPosition(startPosition);
    percent = 1.0f;
    initializeJump();
    initializePercent();
    initializeRotation();
    scale = scaleFactor * initializeScale();
    // Scaled in place, so an initializeJump that does not assign these four afresh has the factor
    // applied again at each reset: a gravity of 2 with factor 0.5 becomes 1, then 0.5.
    gravity *= speedFactor;
    verticalSpeed *= speedFactor;
    minimumVerticalSpeed *= speedFactor;
    horizontalSpeed *= speedFactor;
}

void ParticleAnimation::step() {
    eng::Vec2 p = sprite ? sprite->position() : startPosition;
    // Life runs out only with a negative percentStep: from 1, steps of -0.25 finish the particle
    // on the fourth.
    percent += percentStep;
    if (sprite) {
        sprite->setScale(percent * scale, percent * scale);
        sprite->setPosition(p.x + horizontalSpeed, p.y + verticalSpeed);
        sprite->setRotation(sprite->rotation() - rotationSpeed);
    }
    verticalSpeed = std::max(minimumVerticalSpeed, verticalSpeed - gravity);
    // Also true for a percent that is not a number.
    if (!(percent > 0.0f)) finished = true;
}
