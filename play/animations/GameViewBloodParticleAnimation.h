#pragma once

#include "core/effects/ParticleAnimation.h"

// The play view's blood drop: flies off along `direction`, falls and shrinks away without turning.
class GameViewBloodParticleAnimation : public ParticleAnimation {
  public:
    GameViewBloodParticleAnimation() = default;
    ~GameViewBloodParticleAnimation() override = default;

    static GameViewBloodParticleAnimation* create();

    // The life a drop loses each frame, and the most frames it is on screen (one more for the
    // rounding of the sum).
    static constexpr float kLifeStep = 0.02f;
    static constexpr int kMostFramesAlive = static_cast<int>(1.0f / kLifeStep) + 1;

    bool init() override;
    void initializeJump() override;
    void initializePercent() override;
    void initializeRotation() override;
    float initializeScale() override;

    float direction = 0.0f;  // radians
};
