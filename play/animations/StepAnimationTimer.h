#pragma once

#include "engine/base/Ref.h"

// The clock of every short effect of the play view: counted in steps, one per displayed frame,
// whatever the real frame time. A duration and a step length give the number of steps; each
// nextStep advances it and percent tells how far the effect is.
class StepAnimationTimer : public eng::Ref {
  public:
    StepAnimationTimer() = default;
    ~StepAnimationTimer() override = default;

    static StepAnimationTimer* create();

    // Scale 1; one step a frame unless the duration is shorter than the minimum duration.
    virtual bool init();
    // Stores both, scale 1, no minimum duration, one step a frame, then restart().
    void initWithDuration(float newDuration, float newStepLength);
    // Stores both, recomputes the increment as calculateInvertScale does, then restart().
    void restartWithDuration(float newDuration, float newStepLength);
    void setScale(float newScale);
    void calculateInvertScale();
    // Running again from step 0 of duration ÷ stepLength steps.
    virtual void restart();
    // One step; finished once the steps done reach the total.
    virtual void nextStep();
    // Steps done ÷ total steps.
    float percent() const;

    float stepIncrement = 0.0f;
    float elapsedSteps = 0.0f;
    float totalSteps = 0.0f;
    float duration = 0.0f;     // seconds
    float stepLength = 0.0f;   // seconds a step
    float scale = 0.0f;
    float minimumDuration = 0.0f;
    bool finished = false;
};
