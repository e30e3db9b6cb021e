#pragma once

#include "core/effects/FireCompatible.h"

// A burning element: a gradient flame that shrinks to nothing, or an element of a fixed colour that
// grows by half a unit of scale while it fades.
class Fire final : public FireCompatible {
  public:
    Fire() = default;
    ~Fire() = default;

    // A duration below 1 finishes on the first step.
    void initWithDuration(int duration, float opacity, float scale);
    void incrementStep();
    void step() override;
    void draw() override;
    void clearForReuse() override;

    int currentStep = 0;
    int duration = 0;
    float baseScale = 0.0f;
    float baseOpacity = 0.0f;
    float opacity = 0.0f;
};
