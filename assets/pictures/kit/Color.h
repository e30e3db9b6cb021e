#pragma once

#include "core/colors/ColorManagerColor.h"

// A colour of the picture kit: straight (not premultiplied) red, green, blue and alpha, 0 to 1.
namespace pictures {

struct Color {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    double a = 1.0;

    // Six hexadecimal digits ("ffc000"), opaque; anything else is opaque magenta, which no picture
    // uses, so a typing slip shows on the review sheet.
    static Color hex(const char* text);
    static Color fromGame(const Utils::ColorManagerColor& color);
    static Color white(double alpha = 1.0) { return {1.0, 1.0, 1.0, alpha}; }

    // This colour moved towards `other` by `t` (0 keeps it, 1 gives `other`), alpha included.
    Color mix(const Color& other, double t) const;
    // Towards black by `t`, or towards white by `t`; alpha kept.
    Color darker(double t) const;
    Color lighter(double t) const;
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Relative brightness 0 to 1 (for picking a readable detail colour).
    double luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

}  // namespace pictures
