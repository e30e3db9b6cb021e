/*
 * Breaks decoded text into lines, places the glyphs in the text box and merges their bitmaps into
 * one coverage mask. layoutText feeds code points one at a time to LineBuilder, which tracks the
 * pen and wraps greedily, then turns the finished lines into box positions by alignment. The
 * placed glyphs only point at the font's bitmaps, so those must stay alive until renderCoverage
 * has read them.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Scripts written without spaces: a line may break before or after any of these characters.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, kana, unified ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms and punctuation
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

// 0x3000, the ideographic space, also lies in the first range of breaksAnywhere. Counting it as a
// space lets it hang past the wrap width and be trimmed.
bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

struct Item {
    char32_t code;
    const GlyphBitmap* glyph;  // null for spaces the font has no bitmap for
    float advance;
};

struct Line {
    std::vector<Item> items;
    std::vector<float> pens;  // pen x of each item
    float width = 0.0f;       // without trailing spaces
};

// Measures to the right edge of the last visible item through its stored pen, so kerning is
// included. An empty line, or one of spaces only, measures 0.
float widthWithoutTrailingSpaces(const Line& line) {
    for (size_t i = line.items.size(); i-- > 0;) {
        if (!isSpace(line.items[i].code)) return line.pens[i] + line.items[i].advance;
    }
    return 0.0f;
}

// The last element of lines_ is the line being filled and pen_ is the x where its next item
// starts, before kerning. The constructor adds the first line, so lines_.back() is valid at once
// and an empty text still gives one line. finish() moves the lines out, after which the builder
// must not be used.
class LineBuilder {
  public:
    LineBuilder(Font& font, float wrapWidth) : font_(font), wrap_(wrapWidth) { lines_.emplace_back(); }

    void add(char32_t code) {
        if (code == U'\n') {
            finishLine();
            lines_.emplace_back();
            return;
        }
        // This has to come before the control character test, which would drop the tab.
        if (code == U'\t') code = U' ';
        if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return;  // other control characters
        const GlyphBitmap* glyph = font_.glyph(code);
        if (!glyph) return;  // the face lacks it: skipped
        Line& line = lines_.back();
        float pen = pen_;
        if (!line.items.empty()) pen += font_.kerning(line.items.back().code, code);
        // Spaces never cause a wrap; the next visible character does. An empty line accepts a
        // glyph of any width, which also ends the recursion below. The 0.01 keeps a line that is
        // over by a mere rounding error from wrapping.
        if (wrap_ > 0.0f && !isSpace(code) && !line.items.empty() && pen + glyph->advance > wrap_ + 0.01f) {
            wrapBefore(code);
            // The pen and the kerning neighbour have changed, so the character is measured again.
            // If it does not fit behind the moved tail either, the second wrap finds no break in
            // that tail and opens an empty line, where it is accepted.
            add(code);
            return;
        }
        line.items.push_back({code, glyph, glyph->advance});
        line.pens.push_back(pen);
        pen_ = pen + glyph->advance;
    }

    std::vector<Line> finish() {
        finishLine();
        return std::move(lines_);
    }

  private:
    // Moves the tail of the current line after its last break opportunity to a new line (or
    // breaks right here when there is none: a word wider than the line).
    void wrapBefore(char32_t next) {
        Line& line = lines_.back();
        // Index of the first item to move. When "e" does not fit after "ab cd", the scan stops at
        // the space at index 2, cut becomes 3 and "cd" moves down. Without a break the tail is
        // empty and `next` opens the new line alone.
        size_t cut = line.items.size();
        if (!breaksAnywhere(next)) {
            for (size_t i = line.items.size(); i-- > 0;) {
                const char32_t c = line.items[i].code;
                if (isSpace(c) || breaksAnywhere(c)) {
                    cut = i + 1;
                    break;
                }
            }
        }
        // Copied before the line is shortened. The emplace_back below may reallocate lines_ and
        // invalidate `line`, which is why the loop fetches lines_.back() again.
        std::vector<Item> tail(line.items.begin() + static_cast<long>(cut), line.items.end());
        line.items.resize(cut);
        line.pens.resize(cut);
        finishLine();
        lines_.emplace_back();
        // Spaces at the start of a wrapped line are dropped.
        size_t first = 0;
        while (first < tail.size() && isSpace(tail[first].code)) ++first;
        // Pens are rebuilt from 0, because the old ones counted from the start of the previous
        // line.
        for (size_t i = first; i < tail.size(); ++i) {
            Line& fresh = lines_.back();
            float pen = pen_;
            if (!fresh.items.empty()) pen += font_.kerning(fresh.items.back().code, tail[i].code);
            fresh.items.push_back(tail[i]);
            fresh.pens.push_back(pen);
            pen_ = pen + tail[i].advance;
        }
    }

    // Must run while the line is still the last one, before another is appended.
    void finishLine() {
        Line& line = lines_.back();
        line.width = widthWithoutTrailingSpaces(line);
        pen_ = 0.0f;
    }

    Font& font_;
    float wrap_;
    float pen_ = 0.0f;
    std::vector<Line> lines_;
};

}  // namespace

TextLayout layoutText(Font& font, const std::string& utf8, const TextLayoutOptions& options) {
    const float wrap = options.width > 0.0f && std::isfinite(options.width) ? options.width : 0.0f;
    LineBuilder builder(font, wrap);
    for (char32_t c : decodeUtf8(utf8)) builder.add(c);
    const std::vector<Line> lines = builder.finish();

    TextLayout layout;
    layout.lineHeight = std::ceil(font.lineHeight());
    float widest = 0.0f;
    for (const Line& line : lines) {
        layout.lineWidths.push_back(line.width);
        widest = std::max(widest, line.width);
    }
    const float textHeight = layout.lineHeight * static_cast<float>(lines.size());
    // When wrapping, the box keeps the requested width even if each line is shorter or a single
    // glyph is wider.
    layout.size.width = wrap > 0.0f ? wrap : std::ceil(widest);
    layout.size.height = options.height > 0.0f && std::isfinite(options.height) ? options.height : textHeight;

    float top = 0.0f;
    // Negative when the lines are taller than the box: 50 pixels of text in a box of 30 gives -20,
    // so Center starts at -10 and Bottom at -20. renderCoverage cuts off the rows above 0.
    const float spare = layout.size.height - textHeight;
    if (options.vertical == TextVAlignment::Center) top = std::floor(spare * 0.5f);
    if (options.vertical == TextVAlignment::Bottom) top = spare;

    // The line box's top is the ascender's height above the baseline; the font's line gap goes
    // below the descender.
    const float ascender = std::round(font.ascender());
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float left = 0.0f;
        if (options.horizontal == TextHAlignment::Center)
            left = std::floor((layout.size.width - line.width) * 0.5f);
        if (options.horizontal == TextHAlignment::Right) left = layout.size.width - line.width;
        const float baseline = top + layout.lineHeight * static_cast<float>(i) + ascender;
        for (size_t k = 0; k < line.items.size(); ++k) {
            const Item& item = line.items[k];
            // Glyphs without ink, such as spaces, have already moved the pen and need no
            // placement.
            if (item.glyph->width == 0 || item.glyph->height == 0) continue;
            PlacedGlyph placed;
            placed.glyph = item.glyph;
            // Pens keep their fractions until here, so rounding errors do not add up along the
            // line. The bitmap's own offset is added after the rounding.
            placed.x = std::round(left + line.pens[k]) + static_cast<float>(item.glyph->left);
            placed.y = baseline - static_cast<float>(item.glyph->top);
            layout.glyphs.push_back(placed);
        }
    }
    return layout;
}

CoverageImage renderCoverage(const TextLayout& layout) {
    CoverageImage image;
    image.width = std::max(0, static_cast<int>(std::ceil(layout.size.width)));
    image.height = std::max(0, static_cast<int>(std::ceil(layout.size.height)));
    image.pixels.assign(static_cast<size_t>(image.width) * static_cast<size_t>(image.height), 0);
    for (const PlacedGlyph& placed : layout.glyphs) {
        const GlyphBitmap& g = *placed.glyph;
        const int ox = static_cast<int>(placed.x);
        const int oy = static_cast<int>(placed.y);
        for (int row = 0; row < g.height; ++row) {
            const int y = oy + row;
            if (y < 0 || y >= image.height) continue;
            for (int col = 0; col < g.width; ++col) {
                const int x = ox + col;
                if (x < 0 || x >= image.width) continue;
                uint8_t& dst = image.pixels[static_cast<size_t>(y * image.width + x)];
                // Where glyphs overlap, the stronger coverage wins: 200 and 100 give 200. A sum
                // could overflow the byte.
                dst = std::max(dst, g.coverage[static_cast<size_t>(row * g.width + col)]);
            }
        }
    }
    return image;
}

}  // namespace eng
