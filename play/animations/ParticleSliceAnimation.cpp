#include "play/animations/ParticleSliceAnimation.h"

#include "play/animations/StreakParticles.h"

namespace {
constexpr float kSparkSize = 0.7f;
}

ParticleSliceAnimation* ParticleSliceAnimation::create() {
    return eng::createAutoreleased<ParticleSliceAnimation>();
}

void ParticleSliceAnimation::draw(float p, eng::Vec2 point) {
    SwordSliceAnimation::draw(p, point);
    StreakParticles::emit(particleManager, particleGradient, particleColor, point, particleSpeedFactor, kSparkSize,
                          particleCount);
}
