#include "engine/base/SharedRandom.h"

#include <cmath>
#include <limits>

namespace eng {

std::mt19937& SharedRandom::engine() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void SharedRandom::seed(uint32_t value) {
    engine().seed(value);
}

int SharedRandom::intInRange(int lo, int hi) {
    if (lo >= hi) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(engine());
}

float SharedRandom::floatInRange(float lo, float hi) {
    if (!(lo < hi)) return lo;
    // The real distribution is half-open; widen it by one step so `hi` can be drawn, and clamp
    // the rounding that could land past it.
    float upper = std::nextafter(hi, std::numeric_limits<float>::infinity());
    float v = std::uniform_real_distribution<float>(lo, upper)(engine());
    return v > hi ? hi : v;
}

}  // namespace eng
