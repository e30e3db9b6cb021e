#pragma once

#include "core/colors/ColorManagerColor.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <functional>

class ParticleAnimation;
class ParticleManager;
namespace Utils {
class GradientManager;
}

// What both particle streaks emit each frame: four particles at the head, coloured by the
// gradient's key colours in turn (the step is the count modulo their number, 0 for a gradient
// without key colours) or by the plain colour without a gradient. `prepare` sets what the kind
// adds before the manager starts each particle.
struct StreakParticles {
    static constexpr int kPerFrame = 4;

    static void emit(ParticleManager* manager, const Utils::GradientManager* gradient,
                     const Utils::ColorManagerColor& plainColour, eng::Vec2 point, float speedFactor,
                     float sizeFactor, int32_t& particleCount,
                     const std::function<void(ParticleAnimation*)>& prepare = {});
    // The step of the gradient's colour for the particle numbered `count`.
    static int colourStep(const Utils::GradientManager* gradient, int32_t count);
};
