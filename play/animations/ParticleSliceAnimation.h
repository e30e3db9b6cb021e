#pragma once

#include "core/colors/ColorManagerColor.h"
#include "play/animations/SwordSliceAnimation.h"

#include <cstdint>

class ParticleAnimation;
class ParticleManager;
namespace Utils {
class GradientManager;
}

// The spark streak: the sword's comet, and four small sparks a frame from its head, coloured by
// the gradient's key colours in turn, or by the plain colour without a gradient.
class ParticleSliceAnimation : public SwordSliceAnimation {
  public:
    ParticleSliceAnimation() = default;
    ~ParticleSliceAnimation() override = default;

    static ParticleSliceAnimation* create();

    using SwordSliceAnimation::draw;
    void draw(float p, eng::Vec2 point) override;

    // The gradient step of the particle numbered `count`: the count modulo the number of key
    // colours, 0 for a gradient without key colours (a ramp, or an empty list).
    static int colourStep(const Utils::GradientManager* gradient, int32_t count);

    int32_t particleCount = 0;
    ParticleManager* particleManager = nullptr;                // not owned
    const Utils::GradientManager* particleGradient = nullptr;  // not owned, or none
    Utils::ColorManagerColor particleColor;

  protected:
    // Each particle's size factor.
    virtual float particleSizeFactor() const;
    // What the kind sets on a particle before its manager starts it; nothing for sparks.
    virtual void prepareParticle(ParticleAnimation* particle) const;
};
