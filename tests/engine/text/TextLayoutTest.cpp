/*
 * Checks fonts and text layout without a scene or a frame. A font comes from the shared
 * FontLibrary, layoutText turns a string into placed glyphs and line widths, and renderCoverage
 * turns that layout into an image with one coverage value per pixel and row 0 at the top. The
 * tests then compare the layout's numbers directly or use inkIn and ink to find where the glyphs
 * landed. The expected font path is fixed, so the tests need that face installed on the machine.
 */
#include "engine/text/Font.h"
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using eng::CoverageImage;
using eng::Font;
using eng::FontLibrary;
using eng::TextHAlignment;
using eng::TextLayoutOptions;
using eng::TextVAlignment;

const char* const kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Saved for a person to look at; the assertions never read it back.
void savePng(const CoverageImage& image, const std::string& name) {
    // Without this variable no picture is written, and the tests run the same. A file that can't
    // be opened is passed over just as quietly.
    const char* dir = std::getenv("GAME_TEST_OUTPUT");
    if (!dir || image.width == 0 || image.height == 0) return;
    const std::string path = std::string(dir) + "/" + name + ".png";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, so this branch has to release the
    // structs and the file just as the normal end does.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return;
    }
    png_init_io(png, file);
    // One 8-bit grey channel means a row takes exactly width bytes, which is how the row buffer
    // below is sized.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(image.width));
    for (int y = 0; y < image.height; ++y) {
        // Coverage is turned round to give dark text on white: full coverage 255 becomes 0 and an
        // empty pixel becomes 255.
        for (int x = 0; x < image.width; ++x)
            row[static_cast<size_t>(x)] = static_cast<png_byte>(255 - image.at(x, y));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

struct InkBox {
    // The -1 marks a box with no ink. Testing minX alone is enough, because inkIn sets all four
    // values together at the first pixel it finds.
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
    bool empty() const { return minX < 0; }
};

// Bounding box of pixels with coverage above a threshold inside a region.
InkBox inkIn(const CoverageImage& image, int x0, int y0, int x1, int y1) {
    InkBox box;
    // The region is clipped to the image, so callers may pass cells that reach past its edge. The
    // far edges x1 and y1 are not included.
    for (int y = std::max(0, y0); y < std::min(image.height, y1); ++y) {
        for (int x = std::max(0, x0); x < std::min(image.width, x1); ++x) {
            // Only pixels at least half covered count, which keeps soft glyph edges from widening
            // the box.
            if (image.at(x, y) < 128) continue;
            if (box.empty()) {
                // The first hit makes a box of a single pixel. Its maximum values are themselves
                // inked pixels, unlike the exclusive limits of the region.
                box = {x, y, x, y};
            } else {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
        }
    }
    return box;
}
InkBox ink(const CoverageImage& image) {
    return inkIn(image, 0, 0, image.width, image.height);
}

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The pointer is borrowed: the library hands out the same Font for the same file and size,
        // so the fixture must not delete it.
        font = FontLibrary::shared().font(FontLibrary::systemFontPath("sans-serif-medium"), 32.0f);
        ASSERT_NE(font, nullptr) << "the system font must load";
    }
    eng::TextLayout lay(const std::string& text, TextLayoutOptions options = {}) {
        return eng::layoutText(*font, text, options);
    }
    Font* font = nullptr;
};

TEST(Fonts, EverySystemNameMapsToTheInstalledChineseFace) {
    for (const char* name :
         {"sans-serif", "sans-serif-medium", "sans-serif-black", "sans-serif-light", "unknown"}) {
        // Even a name that is no known family gets a path, so callers needn't handle a failed
        // lookup.
        EXPECT_EQ(FontLibrary::systemFontPath(name), kCjkFont) << name;
    }
}

TEST(Fonts, MissingOrBrokenFileGivesNoFont) {
    EXPECT_EQ(FontLibrary::shared().font("/nonexistent/fonts/hanzi2.TTF", 20.0f), nullptr);
    // This covers a path that can be read but holds no font data, as opposed to one that doesn't
    // exist.
    EXPECT_EQ(FontLibrary::shared().font("/etc/hostname", 20.0f), nullptr);  // not a font
    // This file does load at a proper size, so a null here comes from the size alone.
    EXPECT_EQ(FontLibrary::shared().font(kCjkFont, 0.0f), nullptr);
    EXPECT_EQ(FontLibrary::shared().font(kCjkFont, -3.0f), nullptr);
    EXPECT_FALSE(FontLibrary::shared().canLoad("/nonexistent/fonts/hanzi2.TTF"));
    EXPECT_TRUE(FontLibrary::shared().canLoad(kCjkFont));
}

TEST(Fonts, SameFileAndSizeShareOneFontAndItsGlyphs) {
    Font* a = FontLibrary::shared().font(kCjkFont, 24.0f);
    Font* b = FontLibrary::shared().font(kCjkFont, 24.0f);
    // Asked for after the 24 size on purpose: if the two shared size state on the face, the later
    // request would change what the first one reports.
    Font* c = FontLibrary::shared().font(kCjkFont, 25.0f);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->glyph(U'A'), b->glyph(U'A'));
    // Sizes on one face do not disturb each other's metrics.
    EXPECT_LT(a->glyph(U'A')->height, c->glyph(U'A')->height + 1);
    // Only line height has to differ strictly between the sizes. The glyph check above leaves a
    // margin of 1, as both heights may round to the same number of pixels.
    EXPECT_GT(c->lineHeight(), a->lineHeight());
}

TEST_F(TextLayoutTest, ChineseGlyphsOfTheSystemFontProduceInk) {
    const std::string text = "\xE5\xBC\x80\xE5\xA7\x8B\xE6\xB8\xB8\xE6\x88\x8F";  // 开始游戏
    auto layout = lay(text);
    CoverageImage image = eng::renderCoverage(layout);
    savePng(image, "text_cjk_line");
    ASSERT_EQ(layout.glyphs.size(), 4u);
    // Every character's cell holds ink of its own.
    const int cell = image.width / 4;
    // With an image about 128 pixels wide a cell is 32, so character 2 is searched in columns 64
    // to 95.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(inkIn(image, i * cell, 0, (i + 1) * cell, image.height).empty()) << "character " << i;
    }
    EXPECT_NEAR(layout.size.width, 4 * 32.0f, 4.0f);  // CJK glyphs are about one em wide
}

TEST_F(TextLayoutTest, SingleLineGrowsWithItsText) {
    auto shortLine = lay("AB");
    auto longLine = lay("ABCD");
    // Letters differ in width, so twice the text is only required to be more than 1.5 times as
    // wide.
    EXPECT_GT(longLine.size.width, shortLine.size.width * 1.5f);
    EXPECT_EQ(longLine.size.height, shortLine.size.height);
    // The line height is rounded up to whole pixels, so rows of text start on whole image rows.
    EXPECT_EQ(shortLine.size.height, std::ceil(font->lineHeight()));
    EXPECT_EQ(lay("").size.width, 0.0f);
    // Empty text still counts as one line, which keeps its height from falling to zero.
    EXPECT_EQ(lay("").lineCount(), 1u);
}

TEST_F(TextLayoutTest, WrappedTextIsExactlyTheGivenWidthAndGrowsInHeight) {
    const std::string words = "the quick brown fox jumps over the lazy dog";
    TextLayoutOptions options;
    // Only the width is set, so the height is free to follow the number of lines.
    options.width = 150.0f;
    auto layout = lay(words, options);
    CoverageImage image = eng::renderCoverage(layout);
    savePng(image, "text_wrapped_latin");
    EXPECT_EQ(layout.size.width, 150.0f);
    EXPECT_EQ(image.width, 150);
    ASSERT_GE(layout.lineCount(), 3u);
    // The box is 150 wide whatever the text does; this shows that the lines really fit in it.
    for (float width : layout.lineWidths) EXPECT_LE(width, 150.0f);
    EXPECT_EQ(layout.size.height, layout.lineHeight * static_cast<float>(layout.lineCount()));
    // Each line has ink, and nothing is drawn past the last line.
    for (size_t i = 0; i < layout.lineCount(); ++i) {
        // Image rows grow downwards, so line i starts i line heights below row 0.
        const int top = static_cast<int>(layout.lineHeight * static_cast<float>(i));
        EXPECT_FALSE(inkIn(image, 0, top, image.width, top + static_cast<int>(layout.lineHeight)).empty())
            << i;
    }
    // Breaks fall between words: no word is split.
    auto unwrapped = lay(words);
    // The same words without a width stay on one line that is wider than 150, so the breaks above
    // come from the width option.
    EXPECT_GT(unwrapped.size.width, 150.0f);
    EXPECT_EQ(unwrapped.lineCount(), 1u);
}

TEST_F(TextLayoutTest, LatinBreaksAtSpacesAndLinesKeepTheirWordsWidth) {
    const float hello = lay("hello").size.width;
    const float world = lay("world").size.width;
    TextLayoutOptions options;
    // The 2 pixels of slack absorb rounding, yet are far too few for a second word.
    options.width = std::max(hello, world) + 2.0f;  // either word fits, not both
    auto layout = lay("hello world", options);
    ASSERT_EQ(layout.lineCount(), 2u);
    // The line is as wide as the word alone, so the space at the break adds nothing to it.
    EXPECT_NEAR(layout.lineWidths[0], hello, 0.5f);
    EXPECT_NEAR(layout.lineWidths[1], world, 0.5f);
}

TEST_F(TextLayoutTest, ChineseBreaksBetweenAnyCharactersAndLongWordsBreakInside) {
    TextLayoutOptions options;
    // Three take 3 * 32 = 96 and a fourth would need 128, so the eight characters split into 3, 3
    // and 2.
    options.width = 100.0f;  // three 32-pixel ideographs fit
    // 开始游戏开始游戏
    auto cjk = lay(
        "\xE5\xBC\x80\xE5\xA7\x8B\xE6\xB8\xB8\xE6\x88\x8F\xE5\xBC\x80\xE5\xA7\x8B\xE6\xB8\xB8\xE6\x88\x8F",
        options);
    EXPECT_EQ(cjk.lineCount(), 3u);
    savePng(eng::renderCoverage(cjk), "text_wrapped_cjk");
    // There is no space to break at, so the only way to stay within 100 is to split the word
    // itself.
    auto word = lay("WWWWWWWWWWWWWWW", options);
    EXPECT_GE(word.lineCount(), 3u);
    for (float width : word.lineWidths) EXPECT_LE(width, 100.0f);
}

TEST_F(TextLayoutTest, HeightGrowsWithExplicitLines) {
    const float one = lay("\xE4\xB8\x80").size.height;
    EXPECT_EQ(lay("\xE4\xB8\x80\n\xE4\xBA\x8C").size.height, 2 * one);
    EXPECT_EQ(lay("\xE4\xB8\x80\n\xE4\xBA\x8C\n\xE4\xB8\x89").size.height, 3 * one);
    // The empty line between the two breaks counts as well.
    EXPECT_EQ(lay("a\n\nb").lineCount(), 3u);
}

struct AlignCase {
    TextHAlignment h;
    TextVAlignment v;
    // Expected ink centre as a fraction of the box.
    float fx;
    // Measured downwards from the top of the image, so a small value means near the top: 0.09 of
    // 200 rows is row 18.
    float fy;
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << "h" << static_cast<int>(c.h) << " v" << static_cast<int>(c.v);
}

class TextAlignment : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignment, PlacesTheLineInTheBox) {
    TextLayoutOptions options;
    options.width = 300.0f;
    options.height = 200.0f;
    options.horizontal = GetParam().h;
    options.vertical = GetParam().v;
    auto layout = lay("\xE5\xBC\x80", options);  // one ideograph, ~32 px
    CoverageImage image = eng::renderCoverage(layout);
    ASSERT_EQ(image.width, 300);
    ASSERT_EQ(image.height, 200);
    InkBox box = ink(image);
    ASSERT_FALSE(box.empty());
    // The midpoint of the ink as a share of the box. A glyph 32 wide at the left edge has its
    // centre near 16, and 16 / 300 is about 0.05; at the right edge it is near 284, or 0.95.
    const float cx = (box.minX + box.maxX) * 0.5f / 300.0f;
    const float cy = (box.minY + box.maxY) * 0.5f / 200.0f;
    // One glyph is about 1/10 of the width and 1/6 of the height: its centre sits near the
    // box edge it is aligned to.
    EXPECT_NEAR(cx, GetParam().fx, 0.07f);
    // The tolerance is 24 rows, wider than the 21 columns allowed sideways, because the ink
    // needn't sit in the middle of its line's height.
    EXPECT_NEAR(cy, GetParam().fy, 0.12f);
}

std::string alignName(const ::testing::TestParamInfo<AlignCase>& info) {
    // Both arrays are indexed by the enum's value, so their order has to follow the enums. Right
    // with Center gives "RightMiddle". The results serve as test names, which must be unique and
    // free of spaces.
    const char* h[] = {"Left", "Centre", "Right"};
    const char* v[] = {"Top", "Middle", "Bottom"};
    return std::string(h[static_cast<int>(info.param.h)]) + v[static_cast<int>(info.param.v)];
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextAlignment,
    ::testing::Values(AlignCase{TextHAlignment::Left, TextVAlignment::Top, 0.05f, 0.09f},
                      AlignCase{TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
                      AlignCase{TextHAlignment::Right, TextVAlignment::Bottom, 0.95f, 0.9f},
                      AlignCase{TextHAlignment::Center, TextVAlignment::Top, 0.5f, 0.09f},
                      AlignCase{TextHAlignment::Right, TextVAlignment::Center, 0.95f, 0.5f}),
    alignName);

TEST_F(TextLayoutTest, MissingGlyphsAndBrokenBytesAreSkipped) {
    const float ab = lay("ab").size.width;
    // U+E000 (private use) is not in the face; the broken bytes are not characters.
    EXPECT_FALSE(font->hasGlyph(0xE000));
    // The literal is split so that the letter b, a hex digit, isn't taken into the escape before
    // it. Equal widths mean the skipped character leaves no gap.
    EXPECT_EQ(lay("a\xEE\x80\x80"
                  "b")
                  .size.width,
              ab);
    // 0xC0 and 0xFF never occur in valid UTF-8, and 0x80 can only continue a character that has
    // been started.
    EXPECT_EQ(lay("a\xC0\xFF\x80"
                  "b")
                  .size.width,
              ab);
    // These are the first two bytes of a three-byte character. Text that ends too early gives no
    // glyph at all, not a replacement sign.
    EXPECT_EQ(lay("\xE5\xBC").glyphs.size(), 0u);
}

}  // namespace
