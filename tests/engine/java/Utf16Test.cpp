#include "engine/java/Utf16.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

// Texts that survive both directions unchanged.
const TextCase kRoundTrips[] = {
    {"empty", "", u""},
    {"ascii", "skin_mfzs#1", u"skin_mfzs#1"},
    {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    {"two-byte", "\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
    {"chinese", "\xE5\x85\xB3\xE5\x8D\xA1", u"\u5173\u5361"},
    {"emoji outside the BMP", "\xF0\x9F\x8E\xAE", u"\U0001F3AE"},
    {"highest character", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    {"mixed", "\xE5\x85\xB3 \xF0\x9F\x8E\xAE x", u"\u5173 \U0001F3AE x"},
};

TEST(Utf16, ConvertsBothWaysWithoutLoss) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(eng::utf16ToUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf16, EmojiIsOneSurrogatePairNotModifiedUtf8Halves) {
    std::u16string units = eng::utf8ToUtf16("\xF0\x9F\x98\x80");
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);
    // The same character as modified UTF-8 writes it (each surrogate encoded on its own) is not
    // valid UTF-8 and must not turn into the character.
    EXPECT_EQ(eng::utf8ToUtf16("\xED\xA0\xBD\xED\xB8\x80"), std::u16string(6, u'\uFFFD'));
}

TEST(Utf16, InvalidInputBecomesReplacementCharacters) {
    const TextCase cases[] = {
        {"stray continuation byte",
         "a\x80"
         "b",
         u"a\uFFFDb"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut off at the end", "ok\xE5\x85", u"ok\uFFFD\uFFFD"},
        {"lead byte before ascii",
         "\xE5"
         "a",
         u"\uFFFDa"},
        {"invalid lead byte", "\xFF", u"\uFFFD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
    const TextCase cases[] = {
        {"lone high", "a\xEF\xBF\xBD", std::u16string(u"a") + char16_t(0xD83D)},
        {"lone low",
         "\xEF\xBF\xBD"
         "b",
         std::u16string(1, char16_t(0xDE00)) + u"b"},
        {"reversed pair", "\xEF\xBF\xBD\xEF\xBF\xBD", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::utf16ToUtf8(c.utf16), c.utf8);
    }
}

}  // namespace
