#include "GeneratorRandom.h"

namespace levelgen {

namespace {

// FNV-1a over the name: a fixed, portable hash.
uint64_t hashName(const std::string& name) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

GeneratorRandom::GeneratorRandom(const std::string& templateName, uint64_t seed)
    : state_(hashName(templateName) ^ (seed * 0x9E3779B97F4A7C15ull)) {}

uint64_t GeneratorRandom::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int GeneratorRandom::between(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
    // The top 32 bits scaled onto the span: a bias of at most span / 2^32, far below what a
    // level notices, and the same on every machine.
    const uint64_t top = next() >> 32;
    return lo + static_cast<int>((top * span) >> 32);
}

int GeneratorRandom::betweenStep(int lo, int hi, int step) {
    if (step <= 0) return lo;
    return lo + step * between(0, (hi - lo) / step);
}

bool GeneratorRandom::chance(int percent) { return between(0, 99) < percent; }

int GeneratorRandom::side() { return chance(50) ? 1 : -1; }

}  // namespace levelgen
