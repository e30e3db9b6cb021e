#pragma once

#include "play/animations/ParticleSliceAnimation.h"

// The blood streak: the spark streak with large drops that fly along the stroke.
class BloodParticleSliceAnimation : public ParticleSliceAnimation {
  public:
    BloodParticleSliceAnimation() = default;
    ~BloodParticleSliceAnimation() override = default;

    static BloodParticleSliceAnimation* create();

  protected:
    float particleSizeFactor() const override;
    // The drop's direction: the stroke's.
    void prepareParticle(ParticleAnimation* particle) const override;
};
