/*
 * Answers a colour for a step number, either from a linear ramp or by cycling through key colours.
 * An initialiser or a copy fills the fields, and the look-up only reads them. `usesColorList`
 * selects the mode and also decides what `stepCount` means, so the two must change together.
 */
#include "core/colors/GradientManager.h"

#include <algorithm>

namespace Utils {

void GradientManager::initWithStartColorStruct(ColorManagerColor start, ColorManagerColor end, int steps) {
    startColor = start;
    endColor = end;
    // Five steps have four gaps, so red going from 0 to 1 changes by 0.25 and step 4 lands on the
    // end colour.
    int n = steps > 1 ? steps - 1 : steps;
    stepCount = n;
    if (n < 1) {
        // No ramp to spread over: the start colour holds at every step instead of infinite changes.
        redChange = greenChange = blueChange = 0.0f;
        return;
    }
    float divisor = static_cast<float>(n);
    redChange = (end.red - start.red) / divisor;
    greenChange = (end.green - start.green) / divisor;
    blueChange = (end.blue - start.blue) / divisor;
}

void GradientManager::initWithColorStructs(const ColorManagerColor* list, int count) {
    stepCount = count;
    usesColorList = true;
    for (int i = 0; i < count; ++i) colors.push_back(list[i]);
}

void GradientManager::doCopyFrom(const GradientManager& other) {
    startColor = other.startColor;
    endColor = other.endColor;
    redChange = other.redChange;
    greenChange = other.greenChange;
    blueChange = other.blueChange;
    usesColorList = other.usesColorList;
    stepCount = other.stepCount;
    colors = other.colors;
}

ColorManagerColor GradientManager::colorStructForStep(int step) const {
    int s = std::max(step, 0);
    if (usesColorList) {
        if (stepCount <= 0 || colors.empty()) return {};
        // `s` is not negative here, so neither is the remainder; with three key colours step 7
        // picks index 1.
        size_t index = static_cast<size_t>(s % stepCount);
        if (index >= colors.size()) return {};
        return colors[index];
    }
    // Steps past the last one hold its colour. With a `stepCount` below 1 the changes are zero, so
    // `k` has no effect.
    float k = static_cast<float>(std::min(s, stepCount));
    return {startColor.red + k * redChange, startColor.green + k * greenChange,
            startColor.blue + k * blueChange, 1.0f};
}

}  // namespace Utils
