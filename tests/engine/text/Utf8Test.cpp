/*
 * Runs byte strings through eng::decodeUtf8 and compares the code points that come out.
 * Well-formed sequences of one, three and four bytes must decode, while broken ones disappear
 * without a replacement character and without taking the good text after them along. Each row of
 * the table becomes a test with its own name.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    const char* name;
    // Filled from a plain literal, so it ends at the first zero byte; a case with a zero inside
    // needs an explicit length.
    std::string bytes;
    std::u32string expected;
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8Decode : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, DecodesValidSequencesAndDropsBrokenBytes) {
    EXPECT_EQ(eng::decodeUtf8(GetParam().bytes), GetParam().expected);
}

// The row's name becomes part of the test name, so it must be unique and made of letters, digits
// or underscores. Some literals are split because a hex escape takes every hex digit that follows:
// "\x80b" would be one escape, not a byte and a 'b'.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8Decode,
    ::testing::Values(Utf8Case{"ascii", "Go!", U"Go!"},
                      Utf8Case{"chinese", "\xE5\xBC\x80\xE5\xA7\x8B", U"\u5F00\u59CB"},  // 开始
                      Utf8Case{"fourByte", "a\xF0\x9F\x98\x80z", U"a\U0001F600z"},
                      Utf8Case{"strayContinuation",
                               "a\x80"
                               "b",
                               U"ab"},
                      Utf8Case{"truncatedAtEnd", "a\xE5\xBC", U"a"},
                      Utf8Case{"truncatedInMiddle",
                               "\xE5\xBC"
                               "b",
                               U"b"},
                      Utf8Case{"overlongSlash",
                               "\xC0\xAF"
                               "x",
                               U"x"},
                      Utf8Case{"surrogate",
                               "\xED\xA0\x80"
                               "x",
                               U"x"},
                      Utf8Case{"aboveRange",
                               "\xF4\x90\x80\x80"
                               "x",
                               U"x"},
                      Utf8Case{"invalidLead",
                               "\xFF\xFE"
                               "ok",
                               U"ok"},
                      Utf8Case{"empty", "", U""}),
    [](const ::testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

}  // namespace
