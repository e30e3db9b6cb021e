#include "play/animations/BloodParticleSliceAnimation.h"

#include "core/geometry/GeometryHelpers.h"
#include "play/animations/GameViewBloodParticleAnimation.h"
#include "play/animations/StreakParticles.h"

namespace {
constexpr float kDropSize = 2.5f;
}

BloodParticleSliceAnimation* BloodParticleSliceAnimation::create() {
    return eng::createAutoreleased<BloodParticleSliceAnimation>();
}

void BloodParticleSliceAnimation::draw(float p, eng::Vec2 point) {
    SwordSliceAnimation::draw(p, point);
    const float direction = Utils::angleRadianBetweenPoints(startPoint, endPoint);
    StreakParticles::emit(particleManager, particleGradient, particleColor, point, particleSpeedFactor, kDropSize,
                          particleCount, [direction](ParticleAnimation* particle) {
                              // Another manager's particles have no direction to take.
                              if (auto* drop = dynamic_cast<GameViewBloodParticleAnimation*>(particle))
                                  drop->direction = direction;
                          });
}
