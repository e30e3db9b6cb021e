#pragma once

#include "core/colors/ColorManagerColor.h"
#include "engine/base/Types.h"

#include <cstdint>

// Colours are floats from 0 to 1; an engine byte is the component times 255, truncated (held to
// 0–255, a component that is not a number giving 0).
inline uint8_t colourByte(float component) {
    if (!(component > 0.0f)) return 0;
    if (component >= 1.0f) return 255;
    return static_cast<uint8_t>(component * 255.0f);
}

// Red, green and blue of a colour record as a sprite's tint.
inline eng::Color3B tintOf(const Utils::ColorManagerColor& colour) {
    return eng::Color3B(colourByte(colour.red), colourByte(colour.green), colourByte(colour.blue));
}
