#pragma once

#include "core/colors/ColorManagerColor.h"
#include "play/animations/SwordSliceAnimation.h"

#include <cstdint>

class ParticleManager;
namespace Utils {
class GradientManager;
}

// The spark streak: the sword's comet, and four small sparks a frame from its head.
class ParticleSliceAnimation : public SwordSliceAnimation {
  public:
    ParticleSliceAnimation() = default;
    ~ParticleSliceAnimation() override = default;

    static ParticleSliceAnimation* create();

    using SwordSliceAnimation::draw;
    void draw(float p, eng::Vec2 point) override;

    int32_t particleCount = 0;
    ParticleManager* particleManager = nullptr;            // not owned
    const Utils::GradientManager* particleGradient = nullptr;  // not owned, or none
    Utils::ColorManagerColor particleColor;
};
