/*
 * Turns a laid-out text into a coloured picture by painting one coverage mask up to twice: the
 * shadow first, then the text blended over it. composeLabelImage makes the picture large enough
 * for the shifted shadow and records where the text box lies in it. The mask itself stays relative
 * to the box; only the left and top given to paint move it.
 */
#include "engine/text/LabelImage.h"

#include <algorithm>
#include <cmath>

namespace eng {

Color4B LabelImage::at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

namespace {

// Source-over of a premultiplied colour with coverage onto a premultiplied pixel.
void blendOver(uint8_t* dst, const Color4B& color, uint8_t coverage) {
    // Coverage scales the alpha: 160 with coverage 128 gives about 0.627 * 0.502 = 0.315, so a
    // black shadow on an empty pixel stores alpha 80.
    const float a = (static_cast<float>(color.a) / 255.0f) * (static_cast<float>(coverage) / 255.0f);
    if (a <= 0.0f) return;
    const float src[4] = {static_cast<float>(color.r) * a, static_cast<float>(color.g) * a,
                          static_cast<float>(color.b) * a, 255.0f * a};
    for (int c = 0; c < 4; ++c) {
        const float out = src[c] + static_cast<float>(dst[c]) * (1.0f - a);
        dst[c] = static_cast<uint8_t>(std::clamp(std::lround(out), 0L, 255L));
    }
}

void paint(LabelImage& image, const CoverageImage& coverage, int left, int top, const Color4B& color) {
    for (int y = 0; y < coverage.height; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= image.height) continue;
        for (int x = 0; x < coverage.width; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= image.width) continue;
            const uint8_t value = coverage.at(x, y);
            if (value == 0) continue;
            blendOver(&image.rgba[(static_cast<size_t>(ty) * static_cast<size_t>(image.width) +
                                   static_cast<size_t>(tx)) *
                                  4],
                      color, value);
        }
    }
}

}  // namespace

LabelImage composeLabelImage(const TextLayout& layout, const LabelStyle& style) {
    const CoverageImage coverage = renderCoverage(layout);
    int dx = 0;
    int dy = 0;  // image rows go down, engine y goes up
    // An offset that is not finite leaves dx and dy at 0, so the shadow is still painted, directly
    // under the text. The clamp bounds how far the picture can grow.
    if (style.shadow && std::isfinite(style.shadowOffset.x) && std::isfinite(style.shadowOffset.y)) {
        dx = static_cast<int>(std::lround(std::clamp(style.shadowOffset.x, -256.0f, 256.0f)));
        dy = -static_cast<int>(std::lround(std::clamp(style.shadowOffset.y, -256.0f, 256.0f)));
    }
    LabelImage image;
    // An offset of (-3, -2) gives dx = -3 and dy = 2: the box starts at column 3, row 0 and the
    // shadow at column 0, row 2, so neither starts at a negative position.
    image.boxLeft = std::max(0, -dx);
    image.boxTop = std::max(0, -dy);
    image.width = coverage.width == 0 ? 0 : coverage.width + std::abs(dx);
    image.height = coverage.height == 0 ? 0 : coverage.height + std::abs(dy);
    image.rgba.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4, 0);
    if (style.shadow) paint(image, coverage, image.boxLeft + dx, image.boxTop + dy, style.shadowColor);
    paint(image, coverage, image.boxLeft, image.boxTop, style.textColor);
    return image;
}

}  // namespace eng
