/*
 * Checks Base64 encoding and decoding, and that the decrypt calls answer empty results. Both
 * Base64 directions hand back a heap buffer through an out parameter and its length as the return
 * value. The two helpers turn that pair into a string and free the buffer, so the tables can
 * compare plain text. Tests that call the coder directly have to free what they get themselves.
 */
#include "core/utils/Base64.h"
#include "core/utils/EncryptManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The buffer belongs to the caller and is released with free. The string is built from the
// returned length, so zero bytes or a missing terminator do not matter.
std::string encoded(const std::string& text, uint32_t lineLength, int32_t* count = nullptr) {
    const std::vector<unsigned char> input(text.begin(), text.end());
    char* out = reinterpret_cast<char*>(0x1);  // must be overwritten
    int32_t n = Base64::encode(&input, &out, lineLength);
    if (count) *count = n;
    std::string result = out ? std::string(out, static_cast<size_t>(n)) : std::string();
    std::free(out);
    return result;
}

std::string decoded(const std::string& text, int32_t* count = nullptr) {
    unsigned char* out = nullptr;
    int32_t n = Base64::decode(text, &out);
    if (count) *count = n;
    std::string result(reinterpret_cast<char*>(out), static_cast<size_t>(n));
    std::free(out);
    return result;
}

TEST(Base64, EncodeTable) {
    struct Case {
        std::string input;
        uint32_t lineLength;
        std::string expected;
    };
    // Three bytes become four characters, and "=" fills a short last group. A line length of 6 is
    // raised to 8, so six bytes fill a line; the last "YWJj" fills just half of one and gets no
    // line feed.
    const Case cases[] = {
        {"abc", 0, "YWJj"},
        {"a", 0, "YQ=="},
        {"ab", 0, "YWI="},
        {"hello world", 0, "aGVsbG8gd29ybGQ="},
        {std::string("\0\xff\x10", 3), 0, "AP8Q"},
        // Lines of the smallest multiple of four not below the line length.
        {"abcabc", 4, "YWJj\nYWJj\n"},
        {"abcabcabc", 6, "YWJjYWJj\nYWJj"},
        {"abc", 76, "YWJj"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input + " / " + std::to_string(c.lineLength));
        int32_t count = -1;
        EXPECT_EQ(encoded(c.input, c.lineLength, &count), c.expected);
        EXPECT_EQ(count, static_cast<int32_t>(c.expected.size()));
    }
}

TEST(Base64, LineLengthOf76) {
    // 57 / 3 * 4 = 76 characters, and the full line adds its line feed for 77.
    const std::string input(57, 'z');  // exactly one line of 76 characters
    int32_t count = 0;
    std::string withBreaks = encoded(input, 76, &count);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(withBreaks.back(), '\n');
    EXPECT_EQ(withBreaks.find('\n'), 76u);
    EXPECT_EQ(encoded(input, 0, &count).size(), 76u);
    EXPECT_EQ(count, 76);

    // 200 bytes give 67 groups or 268 characters: three full lines of 76 and 40 left over. The
    // loop measures the full lines, and decoding has to skip the line feeds to get the input back.
    const std::string longer(200, 'q');
    std::string text = encoded(longer, 76);
    size_t start = 0;
    for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
        EXPECT_EQ(lf - start, 76u);
        start = lf + 1;
    }
    EXPECT_EQ(decoded(text), longer);
}

TEST(Base64, EncodeNothing) {
    const std::vector<unsigned char> empty;
    // Starts from a non-null value to show that encode itself writes null, for an empty vector as
    // well as for a null one.
    char* out = reinterpret_cast<char*>(0x1);
    EXPECT_EQ(Base64::encode(&empty, &out, 76), 0);
    EXPECT_EQ(out, nullptr);
    out = reinterpret_cast<char*>(0x1);
    EXPECT_EQ(Base64::encode(nullptr, &out, 0), 0);
    EXPECT_EQ(out, nullptr);
}

TEST(Base64, DecodeTable) {
    struct Case {
        std::string input;
        std::string expected;
    };
    // The first "=" closes the open group: "YW" holds 12 bits, enough for one byte, so a single
    // "=" is as good as two.
    const Case cases[] = {
        {"YWJj", "abc"},
        {"YW=", "a"},
        {"YQ==", "a"},
        {"YWI=", "ab"},
        {"YWI", ""},         // unpadded partial group is dropped
        {"YWJjYWI", "abc"},  // the same after a full group
        {"YWJjYWI=", "abcab"},
        {"YWJj=YWJj", "abc"},  // nothing after the first "=" is read
        {"=YWJj", ""},
        {"Y W\nJ\tj", "abc"},  // anything outside the alphabet is skipped
        {"", ""},
        {"AP8Q", std::string("\0\xff\x10", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        int32_t count = -1;
        EXPECT_EQ(decoded(c.input, &count), c.expected);
        EXPECT_EQ(count, static_cast<int32_t>(c.expected.size()));
    }
}

TEST(Base64, DecodeVectorFormAndBufferSize) {
    const std::string text = "aGVsbG8gd29ybGQ=";
    const std::vector<char> chars(text.begin(), text.end());
    unsigned char* out = nullptr;
    // Sixteen characters with one "=" give 4 * 3 - 1 = 11 bytes.
    EXPECT_EQ(Base64::decode(&chars, &out), 11);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 11), "hello world");
    std::free(out);

    out = nullptr;
    EXPECT_EQ(Base64::decode(nullptr, &out), 0);
    // free accepts null, so this holds whether or not decode allocated for null input.
    std::free(out);
}

TEST(EncryptManager, AnswersEmptyResults) {
    auto* manager = EncryptManager::sharedInstance();
    EXPECT_EQ(manager, EncryptManager::sharedInstance());
    const unsigned char data[] = {1, 2, 3};
    const unsigned char key[] = {9};
    EXPECT_EQ(manager->decrypt(data, 3, key, 1, "text"), "");

    // Both out parameters start with other values to show that the call overwrites them. Callers
    // get null and 0 even for non-empty data and must be ready for that.
    unsigned char* output = reinterpret_cast<unsigned char*>(0x1);
    int32_t length = 42;
    manager->decrypt(data, 3, key, 1, "text", &output, &length);
    EXPECT_EQ(output, nullptr);
    EXPECT_EQ(length, 0);
}

}  // namespace
