#pragma once

#include "core/effects/ParticleAnimation.h"

// The play view's blood drop: flies off along `direction`, falls and shrinks away without turning.
class GameViewBloodParticleAnimation : public ParticleAnimation {
  public:
    GameViewBloodParticleAnimation() = default;
    ~GameViewBloodParticleAnimation() override = default;

    static GameViewBloodParticleAnimation* create();

    bool init() override;
    void initializeJump() override;
    void initializePercent() override;
    void initializeRotation() override;
    float initializeScale() override;

    float direction = 0.0f;  // radians
};
