#pragma once

#include "play/animations/StepAnimationTimer.h"

// An effect of the play view's animation list: drawn once a frame, advancing its own clock while
// it draws, and released by the list once finished. This base draws nothing.
class OutAnimation : public StepAnimationTimer {
  public:
    OutAnimation() = default;
    ~OutAnimation() override = default;

    static OutAnimation* create();

    virtual void draw();
};
