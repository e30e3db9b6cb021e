#pragma once

#include "play/animations/StepAnimationTimer.h"

// The sideways shake after a hit: a step timer whose offset changes sign each time the timer
// passes another 15 % of its length.
class FlappyShakeAnimation : public StepAnimationTimer {
  public:
    // Autoreleased, or null.
    static FlappyShakeAnimation* create();
    ~FlappyShakeAnimation() override = default;

    bool init() override;
    // The timer from its start; the first sign change at 15 %.
    void restart() override;
    // One step; past the next switch point the offset changes sign.
    void nextStep() override;

    // A fraction of the animation.
    float nextSwitchPoint = 0.15f;
    // Points, added to the world's x while the shake runs.
    float offset = 0.0f;
};
