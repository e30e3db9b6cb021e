/*
 * Supplies a streak's head with particles: each call asks the manager for a few, fills in place,
 * speed and size, lets the caller adjust them and hands them back to be started. The caller owns
 * the counter and keeps it between calls, so the colour cycle runs on from frame to frame.
 */
#include "play/animations/StreakParticles.h"

#include "core/colors/GradientManager.h"
#include "core/effects/ParticleManager.h"

int StreakParticles::colourStep(const Utils::GradientManager* gradient, int32_t count) {
    const auto keys = static_cast<int32_t>(gradient ? gradient->colors.size() : 0);
    // A negative count would give a negative remainder, so it takes step 0.
    if (keys <= 0 || count < 0) return 0;
    return count % keys;
}

void StreakParticles::emit(ParticleManager* manager, const Utils::GradientManager* gradient,
                           const Utils::ColorManagerColor& plainColour, eng::Vec2 point, float speedFactor,
                           float sizeFactor, int32_t& particleCount,
                           const std::function<void(ParticleAnimation*)>& prepare) {
    if (!manager) return;
    for (int i = 0; i < kPerFrame; ++i) {
        const Utils::ColorManagerColor colour =
            gradient ? gradient->colorStructForStep(colourStep(gradient, particleCount)) : plainColour;
        ForwardRefPtr<ParticleAnimation> particle = manager->getAnimationOfColor(colour);
        if (particle) {
            particle->startPosition = point;
            particle->speedFactor = speedFactor;
            particle->scaleFactor = sizeFactor;
            if (prepare) prepare(particle.get());
            manager->addAnimation(particle);
        }
        // Counted even when the manager gave no particle. With three key colours a first call from
        // 0 uses steps 0, 1, 2, 0 and the next starts at 1.
        ++particleCount;
    }
}
