#pragma once

#include <cstdint>
#include <random>

namespace eng {

// The one process-wide 32-bit Mersenne-Twister engine every random draw of the game shares.
// Seeded from std::random_device on first use; tests call `seed` to get a known sequence.
// Main thread only.
class SharedRandom {
  public:
    static std::mt19937& engine();
    static void seed(uint32_t value);

    // Uniform whole number in [lo, hi], both ends included (lo > hi answers lo).
    static int intInRange(int lo, int hi);
    // Uniform float in [lo, hi], both ends included (lo > hi answers lo).
    static float floatInRange(float lo, float hi);
};

}  // namespace eng
