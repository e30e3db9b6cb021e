/*
 * Supplies the launch speed, fall, life and size of a blood drop through the particle base's
 * hooks. The streak that makes the drop sets `direction` from outside.
 */
#include "play/animations/GameViewBloodParticleAnimation.h"

#include "engine/draw2d/Sprite.h"

#include <cmath>

GameViewBloodParticleAnimation* GameViewBloodParticleAnimation::create() {
    return eng::createAutoreleased<GameViewBloodParticleAnimation>();
}

bool GameViewBloodParticleAnimation::init() {
    return ParticleAnimation::init();
}

void GameViewBloodParticleAnimation::initializeJump() {
    const float s = 3.0f * randomPercent() + 2.0f;
    // Cosine and sine split one speed, so the angle doesn't change how fast a drop leaves;
    // direction 0 gives (s, 0).
    horizontalSpeed = s * std::cos(direction);
    verticalSpeed = s * std::sin(direction);
    gravity = 0.3f;
    minimumVerticalSpeed = -5.0f;
}

void GameViewBloodParticleAnimation::initializePercent() {
    percentStep = -kLifeStep;
}

void GameViewBloodParticleAnimation::initializeRotation() {
    rotationSpeed = 0.0f;
}

float GameViewBloodParticleAnimation::initializeScale() {
    return 1.0f + 0.5f * randomPercent();
}
