/*
 * Adds a spray of particles at the streak's head on top of the inherited sword drawing. Derived
 * streaks change the size and preparation hooks and keep this draw loop.
 */
#include "play/animations/ParticleSliceAnimation.h"

#include "core/colors/GradientManager.h"
#include "core/effects/ParticleManager.h"

namespace {
constexpr int kParticlesPerFrame = 4;
}

ParticleSliceAnimation* ParticleSliceAnimation::create() {
    return eng::createAutoreleased<ParticleSliceAnimation>();
}

int ParticleSliceAnimation::colourStep(const Utils::GradientManager* gradient, int32_t count) {
    const auto keys = static_cast<int32_t>(gradient ? gradient->colors.size() : 0);
    // An empty or missing gradient would make the remainder divide by zero, and a negative count
    // would give a negative step. Otherwise steps wrap: with 5 keys, count 12 gives step 2.
    if (keys <= 0 || count < 0) return 0;
    return count % keys;
}

float ParticleSliceAnimation::particleSizeFactor() const {
    return 0.7f;
}

void ParticleSliceAnimation::prepareParticle(ParticleAnimation*) const {}

void ParticleSliceAnimation::draw(float p, eng::Vec2 point) {
    SwordSliceAnimation::draw(p, point);
    if (!particleManager) return;
    for (int i = 0; i < kParticlesPerFrame; ++i) {
        const Utils::ColorManagerColor colour = particleGradient
                                                    ? particleGradient->colorStructForStep(colourStep(particleGradient, particleCount))
                                                    : particleColor;
        ForwardRefPtr<ParticleAnimation> particle = particleManager->getAnimationOfColor(colour);
        if (particle) {
            particle->startPosition = point;
            particle->speedFactor = particleSpeedFactor;
            particle->scaleFactor = particleSizeFactor();
            // Runs after the common settings, so a derived streak can override them, and before
            // the manager takes the particle.
            prepareParticle(particle.get());
            particleManager->addAnimation(particle);
        }
        // Counts even when no particle was obtained, so the colour cycle keeps its pace.
        ++particleCount;
    }
}
