/*
 * Supplies the motion, life, spin and size of an impact particle through the particle base's
 * hooks, with random values for the launch and the scale.
 */
#include "play/animations/GameViewParticleAnimation.h"

#include "engine/base/SharedRandom.h"
#include "engine/draw2d/Sprite.h"

GameViewParticleAnimation* GameViewParticleAnimation::create() {
    return eng::createAutoreleased<GameViewParticleAnimation>();
}

bool GameViewParticleAnimation::init() {
    return ParticleAnimation::init();
}

void GameViewParticleAnimation::initializeJump() {
    // The 0.1 keeps some sideways drift when randomPercent() gives 0; the even draw below then
    // picks the side.
    horizontalSpeed = 3.0f * randomPercent() + 0.1f;
    if (eng::SharedRandom::intInRange(0, 1) == 1) horizontalSpeed = -horizontalSpeed;
    verticalSpeed = 7.0f * randomPercent() + 1.4f;
    gravity = 0.7f;
    minimumVerticalSpeed = -4.0f;
}

void GameViewParticleAnimation::initializePercent() {
    percentStep = -0.02f;
}

void GameViewParticleAnimation::initializeRotation() {
    rotationSpeed = -9.0f;
}

float GameViewParticleAnimation::initializeScale() {
    return 1.0f + 0.2f * randomPercent();
}
