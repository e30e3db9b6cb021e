/*
 * Opens font files with FreeType, renders glyphs to 8-bit coverage and caches the results. The
 * library keeps one face per path and one Font per path and size; Fonts of different sizes share
 * the face and hold their own FT_Size. A face has a single active size, so code that loads glyphs
 * or reads kerning activates its own size first. Files that fail to open as fonts and glyphs that
 * cannot be rendered are remembered and not tried again.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <sys/stat.h>
#include <cmath>
#include <cstdio>

namespace eng {

// Shared by the library and the Fonts made from it; the FreeType face closes when the last of them
// lets go.
struct Font::Face {
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Installed faces that cover both Latin and Chinese come first: the game's text is Chinese by
// default. The Latin-only face is the last resort.
const char* const kSystemFontCandidates[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

std::string sizeKey(const std::string& path, float size) {
    char buffer[32];
    // Sizes that agree to three decimals share one Font: 12 and 12.0001 both give "@12.000", and
    // the first one asked for sets the real size.
    std::snprintf(buffer, sizeof buffer, "@%.3f", static_cast<double>(size));
    return path + buffer;
}

}  // namespace

Font::Font(std::shared_ptr<Face> face, float size) : face_(std::move(face)), size_(size) {}

Font::~Font() {
    // Runs before face_ is released, so the size is freed while its face is still open.
    if (ftSize_) FT_Done_Size(static_cast<FT_Size>(ftSize_));
}

bool Font::hasGlyph(char32_t codePoint) const {
    // FreeType answers index 0 for a character the face does not map.
    return FT_Get_Char_Index(face_->face, codePoint) != 0;
}

const GlyphBitmap* Font::glyph(char32_t codePoint) {
    auto found = glyphs_.find(codePoint);
    if (found != glyphs_.end()) return found->second.get();
    if (missing_.count(codePoint)) return nullptr;

    FT_Face face = face_->face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    if (index == 0) {
        missing_[codePoint] = true;
        return nullptr;
    }
    // Another Font on the same face may have been used last, and its size would otherwise apply.
    FT_Activate_Size(static_cast<FT_Size>(ftSize_));
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
        missing_[codePoint] = true;
        return nullptr;
    }
    // The slot belongs to the face and is overwritten by the next glyph loaded, so the pixels are
    // copied out below.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    auto glyph = std::make_unique<GlyphBitmap>();
    glyph->width = static_cast<int>(bitmap.width);
    glyph->height = static_cast<int>(bitmap.rows);
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    // FreeType counts in 1/64 pixel: 832 becomes 13.
    glyph->advance = static_cast<float>(slot->advance.x) / 64.0f;
    glyph->coverage.resize(static_cast<size_t>(glyph->width) * static_cast<size_t>(glyph->height));
    for (int row = 0; row < glyph->height; ++row) {
        // Steps by pitch, not width, because rows may carry padding.
        const unsigned char* src = bitmap.buffer + row * bitmap.pitch;
        for (int col = 0; col < glyph->width; ++col) {
            uint8_t value = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // An embedded bitmap can hold one bit a pixel, highest bit first: column 10 is
                // byte 1, mask 0x20.
                value = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
            } else {
                value = src[col];
            }
            glyph->coverage[static_cast<size_t>(row * glyph->width + col)] = value;
        }
    }
    const GlyphBitmap* result = glyph.get();
    // The map owns the glyph through a pointer, so the address handed out survives later growth of
    // the map.
    glyphs_[codePoint] = std::move(glyph);
    return result;
}

float Font::kerning(char32_t left, char32_t right) const {
    FT_Face face = face_->face;
    if (!FT_HAS_KERNING(face)) return 0.0f;
    // The kerning is scaled to the active size, so this Font's own must be set.
    FT_Activate_Size(static_cast<FT_Size>(ftSize_));
    FT_Vector delta{};
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &delta) != 0) {
        return 0.0f;
    }
    return static_cast<float>(delta.x) / 64.0f;
}

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) library_ = library;
}

FontLibrary::~FontLibrary() {
    // Fonts hold sizes on the faces, and the faces belong to the FreeType library, so they are
    // freed in that order.
    fonts_.clear();
    faces_.clear();
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

std::shared_ptr<Font::Face> FontLibrary::face(const std::string& path) {
    auto found = faces_.find(path);
    if (found != faces_.end()) return found->second;
    // A path with no regular file is not put in failed_, so a file that appears later can still be
    // loaded.
    if (!library_ || failed_.count(path) || !isRegularFile(path)) return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &ftFace) != 0 ||
        !FT_IS_SCALABLE(ftFace)) {
        if (ftFace) FT_Done_Face(ftFace);
        failed_[path] = true;
        return nullptr;
    }
    auto face = std::make_shared<Font::Face>();
    face->face = ftFace;
    faces_[path] = face;
    return face;
}

bool FontLibrary::canLoad(const std::string& path) {
    return face(path) != nullptr;
}

Font* FontLibrary::font(const std::string& path, float size) {
    // Written as a negated comparison so that NaN is refused too; the second test stops infinity.
    if (!(size > 0.0f) || !std::isfinite(size)) return nullptr;
    const std::string key = sizeKey(path, size);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();
    std::shared_ptr<Font::Face> shared = face(path);
    if (!shared) return nullptr;

    FT_Size ftSize = nullptr;
    if (FT_New_Size(shared->face, &ftSize) != 0) return nullptr;
    FT_Activate_Size(ftSize);
    // At 72 dpi one point is one pixel, and the size is given in 1/64: 12.5 becomes 800. The 0
    // makes the width follow the height. The call changes the active size, hence the activation
    // before it.
    if (FT_Set_Char_Size(shared->face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0f)), 72, 72) != 0) {
        FT_Done_Size(ftSize);
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font(shared, size));
    // From here the Font frees the size; the failure path above had to do so itself.
    font->ftSize_ = ftSize;
    font->path_ = path;
    const FT_Size_Metrics& metrics = ftSize->metrics;
    font->ascender_ = static_cast<float>(metrics.ascender) / 64.0f;
    font->descender_ = static_cast<float>(metrics.descender) / 64.0f;
    font->lineHeight_ = static_cast<float>(metrics.height) / 64.0f;
    // For a face that gives no line spacing: ascender 10 and descender -3 make 13.
    if (font->lineHeight_ <= 0.0f) font->lineHeight_ = font->ascender_ - font->descender_;
    Font* result = font.get();
    fonts_[key] = std::move(font);
    return result;
}

std::string FontLibrary::systemFontPath(const std::string& /*name*/) {
    for (const char* candidate : kSystemFontCandidates) {
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

}  // namespace eng
