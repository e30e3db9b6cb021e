/*
 * Adapts the inherited streak through two hooks that the base's draw() calls for each particle,
 * one for size and one for flight direction. Both run before the particle is handed to its
 * manager.
 */
#include "play/animations/BloodParticleSliceAnimation.h"

#include "core/geometry/GeometryHelpers.h"
#include "play/animations/GameViewBloodParticleAnimation.h"

BloodParticleSliceAnimation* BloodParticleSliceAnimation::create() {
    return eng::createAutoreleased<BloodParticleSliceAnimation>();
}

float BloodParticleSliceAnimation::particleSizeFactor() const {
    return 2.5f;
}

void BloodParticleSliceAnimation::prepareParticle(ParticleAnimation* particle) const {
    // Another manager's particles have no direction to take.
    if (auto* drop = dynamic_cast<GameViewBloodParticleAnimation*>(particle))
        drop->direction = Utils::angleRadianBetweenPoints(startPoint, endPoint);
}
