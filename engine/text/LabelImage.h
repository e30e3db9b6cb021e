#pragma once

#include "engine/base/Types.h"
#include "engine/text/TextLayout.h"

#include <cstdint>
#include <vector>

namespace eng {

// A label's picture: premultiplied RGBA8, rows top-down. The text box sits at `boxLeft`,
// `boxTop` inside it; the image is larger than the box only where a shadow reaches out of it.
struct LabelImage {
    int width = 0;
    int height = 0;
    int boxLeft = 0;
    int boxTop = 0;
    std::vector<uint8_t> rgba;
    // Premultiplied pixel at (x, y), y downwards.
    Color4B at(int x, int y) const;
};

struct LabelStyle {
    Color4B textColor = Color4B::WHITE;
    bool shadow = false;
    // Engine space: y up, so (0, -2) puts the shadow 2 pixels below the text.
    Vec2 shadowOffset;
    Color4B shadowColor{0, 0, 0, 160};
};

// Paints the layout's glyphs in the text colour over their shadow (a copy of the glyphs in the
// shadow colour, moved by the offset rounded to whole pixels, no blur).
LabelImage composeLabelImage(const TextLayout& layout, const LabelStyle& style);

}  // namespace eng
