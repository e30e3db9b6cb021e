/*
 * Makes opaque colours from hex text or the game's colour type and blends them channel by channel,
 * returning new values.
 */
#include "kit/Color.h"

#include <cstring>

namespace pictures {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

double clamp01(double v) {
    return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

}  // namespace

Color Color::hex(const char* text) {
    // Checking the length first keeps the digit indexes 0 to 5 inside the text.
    if (!text || std::strlen(text) != 6) return {1.0, 0.0, 1.0, 1.0};
    double channel[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return {1.0, 0.0, 1.0, 1.0};
        // For example "c0" gives 12 * 16 + 0 = 192, or about 0.753.
        channel[i] = (hi * 16 + lo) / 255.0;
    }
    return {channel[0], channel[1], channel[2], 1.0};
}

Color Color::fromGame(const Utils::ColorManagerColor& color) {
    return {clamp01(color.red), clamp01(color.green), clamp01(color.blue), 1.0};
}

// `t` is not clamped, so values outside 0 to 1 overshoot the two colours.
Color Color::mix(const Color& other, double t) const {
    return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t, a + (other.a - a) * t};
}

Color Color::darker(double t) const {
    return {r * (1.0 - t), g * (1.0 - t), b * (1.0 - t), a};
}

Color Color::lighter(double t) const {
    // Covers the share `t` of the distance left to white: 0.6 by 0.5 gives 0.8.
    return {r + (1.0 - r) * t, g + (1.0 - g) * t, b + (1.0 - b) * t, a};
}

}  // namespace pictures
