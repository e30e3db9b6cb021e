#pragma once

#include <cstdint>
#include <string>

namespace levelgen {

// The generator's own random engine (SplitMix64) with its own mapping to ranges, so that a
// generation record (template name and seed) makes the same level on every machine and library:
// the standard distributions leave their results to each library.
class GeneratorRandom {
public:
    // A stream of its own for one template instance: the name keeps two templates given the
    // same seed from drawing the same numbers.
    GeneratorRandom(const std::string& templateName, uint64_t seed);

    uint64_t next();
    // A whole number from lo to hi, both included (lo <= hi).
    int between(int lo, int hi);
    // lo, lo + step, ... up to hi: for sizes that should stay on a grid.
    int betweenStep(int lo, int hi, int step);
    // True in `percent` of the draws out of 100.
    bool chance(int percent);
    // -1 or +1.
    int side();

private:
    uint64_t state_;
};

}  // namespace levelgen
