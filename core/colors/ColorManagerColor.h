#pragma once

namespace Utils {

// The system's own colour: four floats, normally 0 to 1, passed by value. Nothing clamps the
// components unless an operation says so.
struct ColorManagerColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

}  // namespace Utils
