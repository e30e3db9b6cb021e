#pragma once

#include "engine/base/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class Font;
struct GlyphBitmap;

// Values as the system passes them (0 left, 1 centre, 2 right; 0 top, 1 centre, 2 bottom).
enum class TextHAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextVAlignment { Top = 0, Center = 1, Bottom = 2 };

struct TextLayoutOptions {
    // 0: no wrapping, the box is as wide as the widest line. Otherwise lines wrap at this width
    // (between words, or anywhere in CJK text and inside a word wider than the line) and the
    // box is exactly this wide.
    float width = 0.0f;
    // 0: the box is as tall as the lines. Otherwise the box has this height, the lines are
    // placed in it by `vertical` and what falls outside is cut off.
    float height = 0.0f;
    TextHAlignment horizontal = TextHAlignment::Left;
    TextVAlignment vertical = TextVAlignment::Top;
};

// A glyph placed in the box: bitmap top-left corner in pixels, y downwards from the box's top.
struct PlacedGlyph {
    const GlyphBitmap* glyph = nullptr;
    float x = 0.0f;
    float y = 0.0f;
};

struct TextLayout {
    Size size;                      // the box: what a label reports as its content size
    float lineHeight = 0.0f;        // distance between baselines
    std::vector<float> lineWidths;  // advance width of each line, trailing spaces excluded
    std::vector<PlacedGlyph> glyphs;
    size_t lineCount() const { return lineWidths.size(); }
};

// Lays out UTF-8 text (malformed bytes dropped; code points the font lacks skipped; "\n" breaks
// a line). An empty text has one empty line. Line height is the font's own line spacing.
TextLayout layoutText(Font& font, const std::string& utf8, const TextLayoutOptions& options);

// 8-bit coverage image of a layout, rows top-down, size = the box rounded up to whole pixels.
struct CoverageImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};
CoverageImage renderCoverage(const TextLayout& layout);

}  // namespace eng
