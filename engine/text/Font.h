#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// One rendered glyph: 8-bit coverage, rows top-down. `left`/`top` place the bitmap relative to
// the pen on the baseline (top is up from the baseline), `advance` moves the pen (pixels).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    float advance = 0.0f;
    std::vector<uint8_t> coverage;
};

// A font face at one pixel size, with its glyph cache. Made and owned by `FontLibrary`; the
// pointer stays valid for the life of the process. One design point is one pixel.
class Font {
  public:
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    float size() const { return size_; }
    // Pixels above the baseline (positive) and below it (negative), and the font's own line
    // spacing (ascender - descender + line gap), all at this size.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }
    float lineHeight() const { return lineHeight_; }

    bool hasGlyph(char32_t codePoint) const;
    // The glyph for a code point, rendered once and cached; null when the face lacks it.
    const GlyphBitmap* glyph(char32_t codePoint);
    // Pen adjustment between two glyphs (0 when the face has no kerning table).
    float kerning(char32_t left, char32_t right) const;

    const std::string& path() const { return path_; }

  private:
    friend class FontLibrary;
    struct Face;
    Font(std::shared_ptr<Face> face, float size);

    std::shared_ptr<Face> face_;
    void* ftSize_ = nullptr;  // FT_Size of this font's size on the shared face
    float size_ = 0.0f;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::string path_;
    std::unordered_map<char32_t, std::unique_ptr<GlyphBitmap>> glyphs_;
    std::unordered_map<char32_t, bool> missing_;
};

// Loads font files through FreeType and keeps every face and size it made for the process.
// Main thread only.
class FontLibrary {
  public:
    static FontLibrary& shared();
    ~FontLibrary();

    // The font of a TTF/TTC/OTF file (face 0) at `size` pixels; null when the file cannot be
    // read as a font (no log line: callers decide what a failure means to them).
    Font* font(const std::string& path, float size);
    // True when `path` can be opened as a font.
    bool canLoad(const std::string& path);

    // The file a system font name ("sans-serif", "sans-serif-medium", "sans-serif-black",
    // "sans-serif-light", ...) maps to; every name maps to the installed CJK-capable face.
    // Empty when no usable system font is installed.
    static std::string systemFontPath(const std::string& name);

  private:
    FontLibrary();
    std::shared_ptr<Font::Face> face(const std::string& path);

    void* library_ = nullptr;  // FT_Library
    std::unordered_map<std::string, std::shared_ptr<Font::Face>> faces_;
    std::unordered_map<std::string, bool> failed_;
    std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
};

}  // namespace eng
