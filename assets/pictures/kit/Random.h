#pragma once

#include <cstdint>
#include <string>

namespace pictures {

// The random engine of a recipe row that wants variation: seeded by the row, never shared, and
// mapped to numbers by this code alone (the standard distributions differ between libraries), so a
// row gives the same picture on every machine. SplitMix64.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1): the top 53 bits as a fraction.
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [low, high).
    double range(double low, double high) { return low + (high - low) * unit(); }
    // Uniform whole number in [0, count); 0 for a count below 1.
    int below(int count) { return count < 1 ? 0 : static_cast<int>(unit() * count); }

  private:
    uint64_t state_;
};

// A seed made from a text (FNV-1a), the same on every machine.
inline uint64_t seedOf(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace pictures
