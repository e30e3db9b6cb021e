#pragma once

#include "core/effects/ParticleAnimation.h"

// The play view's impact and explosion particle: jumps up and drifts left or right at random,
// falls, spins and shrinks away.
class GameViewParticleAnimation : public ParticleAnimation {
  public:
    GameViewParticleAnimation() = default;
    ~GameViewParticleAnimation() override = default;

    static GameViewParticleAnimation* create();

    bool init() override;
    void initializeJump() override;
    void initializePercent() override;
    void initializeRotation() override;
    float initializeScale() override;
};
