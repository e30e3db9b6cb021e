#pragma once

#include "core/colors/ColorManagerColor.h"
#include "engine/base/Types.h"

#include <cstdint>
#include <string>

namespace Utils {

// Static operations on colour records and engine colours.
class ColorManager {
  public:
    // Six hexadecimal digits without a number sign ("ffc000"), alpha 1. A text of any other length
    // gives the all-zero record; six bytes that cannot be read give opaque black.
    static ColorManagerColor colorStructForHex(const std::string& hex);
    static eng::Color4F colorForHex(const std::string& hex);
    // Bits 16-23 red, 8-15 green, 0-7 blue; alpha 1; the top byte is ignored.
    static ColorManagerColor colorStructForU24(uint32_t value);

    static eng::Color4F colorForColorStruct(ColorManagerColor color);
    static ColorManagerColor colorStructForColor(const eng::Color4F& color);
    static ColorManagerColor colorStructForColorWithAlpha(const eng::Color4F& color, float alpha);
    static eng::Color4F UIColorWithAlpha(const eng::Color4F& color, float alpha);

    // Adds `offset` to red, green and blue. A positive offset limits them to at most 1, any other
    // offset raises them to at least 0: only that one bound applies. Alpha is kept.
    static eng::Color4F addOffsetToComponentsOfColor(float offset, const eng::Color4F& color);
    static ColorManagerColor addOffsetToComponentsOfColorStruct(float offset, ColorManagerColor color);

    // second + (first - second) * weight on all four components; no clamping.
    static ColorManagerColor addColorToColorWithAlpa(ColorManagerColor first, ColorManagerColor second,
                                                     float weight);
    static eng::Color4F addUIColorToUIColorWithAlpha(const eng::Color4F& first, const eng::Color4F& second,
                                                     float weight);

    // Perceived brightness 0 (black) to 255 (white); alpha ignored.
    static float darknessScoreForColor(ColorManagerColor color);
};

}  // namespace Utils
