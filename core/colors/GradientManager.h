#pragma once

#include "core/colors/ColorManagerColor.h"

#include <vector>

namespace Utils {

// A colour for an integer step: a linear ramp between two colours, or a cyclic list of key colours.
// Set up once by one of the two initialisers right after construction. Copies go through
// `doCopyFrom`. Fields are public: callers read the number of key colours to wrap their counters.
class GradientManager {
  public:
    GradientManager() = default;
    GradientManager(const GradientManager&) = delete;
    GradientManager& operator=(const GradientManager&) = delete;

    // Linear ramp over `steps` steps (step 0 = start, step steps - 1 = end). Alpha is not ramped:
    // every step answers alpha 1. Fewer than 1 step answers the start colour at every step.
    void initWithStartColorStruct(ColorManagerColor start, ColorManagerColor end, int steps);
    // Key colours picked cyclically; copies the first `count` records of `colors`.
    void initWithColorStructs(const ColorManagerColor* colors, int count);
    void doCopyFrom(const GradientManager& other);
    // Negative steps count as 0. Constant time, no allocation. A list without key colours answers
    // the all-zero record.
    ColorManagerColor colorStructForStep(int step) const;

    ColorManagerColor startColor;
    ColorManagerColor endColor;  // stored, not read by the ramp
    float redChange = 0.0f;
    float greenChange = 0.0f;
    float blueChange = 0.0f;
    bool usesColorList = false;
    // Linear: index of the last step. List: number of key colours.
    int stepCount = 0;
    std::vector<ColorManagerColor> colors;
};

}  // namespace Utils
