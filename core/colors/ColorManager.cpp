/*
 * Converts colours between hexadecimal text, packed 24-bit integers, the four-float record and the
 * engine's own colour, and does simple arithmetic on them. Text is parsed to an integer, split
 * into a record and, for engine callers, repacked as an engine colour. The record and engine
 * variants of the offset and mixing operations use the same two helpers, so they agree on the
 * numbers. Nothing is stored between calls, so they can come in any order.
 */
#include "core/colors/ColorManager.h"

#include <algorithm>
#include <sstream>

namespace Utils {

namespace {
// An offset of 0 takes the lower bound. 0.9 with +0.3 gives 1, but 1.4 with -0.1 gives about 1.3,
// still above 1.
float offsetComponent(float component, float offset) {
    float value = component + offset;
    return offset > 0.0f ? std::min(value, 1.0f) : std::max(value, 0.0f);
}

// Weight 1 gives `first` and weight 0 gives `second`; mixing 1.0 and 0.2 with weight 0.25 gives
// 0.4.
float mix(float first, float second, float weight) {
    return second + (first - second) * weight;
}
}  // namespace

ColorManagerColor ColorManager::colorStructForHex(const std::string& hex) {
    if (hex.size() != 6) return {};
    std::istringstream stream(hex);
    uint32_t value = 0;
    stream >> std::hex >> value;  // stops at the first non-digit; 0 when none could be read
    // A partial read is not a failure: "12zz00" keeps 0x12 and becomes a dark blue of 18/255.
    if (stream.fail()) value = 0;
    return colorStructForU24(value);
}

eng::Color4F ColorManager::colorForHex(const std::string& hex) {
    return colorForColorStruct(colorStructForHex(hex));
}

ColorManagerColor ColorManager::colorStructForU24(uint32_t value) {
    // Dividing by 255 lets 0xff reach exactly 1: 0xffc000 gives red 1, green 192/255 (about 0.753)
    // and blue 0.
    return {static_cast<float>((value >> 16) & 0xffu) / 255.0f,
            static_cast<float>((value >> 8) & 0xffu) / 255.0f, static_cast<float>(value & 0xffu) / 255.0f,
            1.0f};
}

eng::Color4F ColorManager::colorForColorStruct(ColorManagerColor color) {
    return {color.red, color.green, color.blue, color.alpha};
}

ColorManagerColor ColorManager::colorStructForColor(const eng::Color4F& color) {
    return {color.r, color.g, color.b, color.a};
}

ColorManagerColor ColorManager::colorStructForColorWithAlpha(const eng::Color4F& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

eng::Color4F ColorManager::UIColorWithAlpha(const eng::Color4F& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

eng::Color4F ColorManager::addOffsetToComponentsOfColor(float offset, const eng::Color4F& color) {
    return {offsetComponent(color.r, offset), offsetComponent(color.g, offset),
            offsetComponent(color.b, offset), color.a};
}

ColorManagerColor ColorManager::addOffsetToComponentsOfColorStruct(float offset, ColorManagerColor color) {
    return {offsetComponent(color.red, offset), offsetComponent(color.green, offset),
            offsetComponent(color.blue, offset), color.alpha};
}

ColorManagerColor ColorManager::addColorToColorWithAlpa(ColorManagerColor first, ColorManagerColor second,
                                                        float weight) {
    return {mix(first.red, second.red, weight), mix(first.green, second.green, weight),
            mix(first.blue, second.blue, weight), mix(first.alpha, second.alpha, weight)};
}

eng::Color4F ColorManager::addUIColorToUIColorWithAlpha(const eng::Color4F& first, const eng::Color4F& second,
                                                        float weight) {
    return {mix(first.r, second.r, weight), mix(first.g, second.g, weight), mix(first.b, second.b, weight),
            mix(first.a, second.a, weight)};
}

float ColorManager::darknessScoreForColor(ColorManagerColor color) {
    float r = color.red * 255.0f;
    float g = color.green * 255.0f;
    float b = color.blue * 255.0f;
    // The weights add up to 1000, so white scores 255, pure green about 150 and pure blue about
    // 29. A higher score means a lighter colour.
    return (r * 299.0f + g * 587.0f + b * 114.0f) / 1000.0f;
}

}  // namespace Utils
