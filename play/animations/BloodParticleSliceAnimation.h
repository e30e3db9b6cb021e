#pragma once

#include "core/colors/ColorManagerColor.h"
#include "play/animations/SwordSliceAnimation.h"

#include <cstdint>

class ParticleManager;
namespace Utils {
class GradientManager;
}

// The blood streak: the sword's comet, and four large drops a frame from its head, flying along
// the stroke.
class BloodParticleSliceAnimation : public SwordSliceAnimation {
  public:
    BloodParticleSliceAnimation() = default;
    ~BloodParticleSliceAnimation() override = default;

    static BloodParticleSliceAnimation* create();

    using SwordSliceAnimation::draw;
    void draw(float p, eng::Vec2 point) override;

    int32_t particleCount = 0;
    ParticleManager* particleManager = nullptr;                // not owned
    const Utils::GradientManager* particleGradient = nullptr;  // not owned, or none
    Utils::ColorManagerColor particleColor;
};
