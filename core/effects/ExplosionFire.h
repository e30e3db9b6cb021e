#pragma once

#include "core/colors/ColorManagerColor.h"
#include "core/effects/FireCompatible.h"
#include "engine/base/Types.h"

// An explosion element: a single-phase flash that grows and fades at the centre, or a two-phase
// puff that flies out from the centre (phase 0), then drifts, grows and fades to the animation's
// second colour (phase 1).
class ExplosionFire final : public FireCompatible {
  public:
    ExplosionFire() = default;
    ~ExplosionFire() = default;

    void init();
    void step() override;
    void draw() override;
    void clearForReuse() override;

    float opacity = 0.0f;
    int currentStep = 0;  // in the current phase
    int phase = 0;
    Utils::ColorManagerColor phaseEndColor;
    eng::Vec2 startPosition;
    eng::Vec2 endPosition;
    int growDuration = 0;
    int fadeDuration = 0;
    float maximumScale = 0.0f;
    eng::Vec2 velocity;
    float scaleGrowth = 0.0f;
    float flashScale = 0.0f;
    float baseOpacity = 0.0f;
    bool isFlash = false;
};
